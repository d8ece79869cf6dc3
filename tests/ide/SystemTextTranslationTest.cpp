// The system's texts shown in the user's language: whole texts, texts with a path around them, formats with their
// values, and the choice of language from the locale and KESTREL_LANG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "ide/IdeTexts.h"
#include "ide/SystemTextTranslation.h"
#include "ide/UserLanguage.h"

namespace {

class SystemTextTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        SetSystemTextCatalog([](const char* source) {
            static const std::map<std::string, std::string> english = {
                {IdeText::kCompileOk, "Compile succeeded...OK!"},
                {IdeText::kStartCompile, "Compiling file "},
                {IdeText::kImageWrittenHead, "Program image "},
                {IdeText::kImageWrittenTail, " written!...OK"},
                {IdeText::kLibraryMissing, "Line %d: file %s not found!"},
                {IdeText::kEmbeddedRunTime, "Run time: %d ms"},
            };
            const auto found = english.find(source);
            return found == english.end() ? std::string() : found->second;
        });
    }
    void TearDown() override { SetSystemTextCatalog({}); }
};

TEST_F(SystemTextTranslation, ShowsEachKindOfTextInTheUsersLanguage) {
    const struct {
        std::string shown, expected;
    } cases[] = {
        {IdeText::kCompileOk, "Compile succeeded...OK!"},
        {std::string(IdeText::kStartCompile) + "/home/u/prog.bas", "Compiling file /home/u/prog.bas"},
        {std::string(IdeText::kImageWrittenHead) + "/home/u/prog.bin" + IdeText::kImageWrittenTail,
         "Program image /home/u/prog.bin written!...OK"},
        {"在12行,MATH.LIB文件没有发现!", "Line 12: file MATH.LIB not found!"},
        {"本次运行耗时-3 ms", "Run time: -3 ms"},
        // Not the system's: shown as it is, also when a format almost fits.
        {"PRINT 1", "PRINT 1"},
        {"本次运行耗时 ms", "本次运行耗时 ms"},
        // A text without a translation stays as it is.
        {IdeText::kLinkOk, IdeText::kLinkOk},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowInUserLanguage(c.shown), c.expected) << c.shown;
}

// A program's own output that holds a system text is the program's: only a whole system line is translated.
TEST_F(SystemTextTranslation, WholeLinesOnlyForAProgramsOutput) {
    EXPECT_EQ(ShowWholeLineInUserLanguage(IdeText::kCompileOk), "Compile succeeded...OK!");
    EXPECT_EQ(ShowWholeLineInUserLanguage("本次运行耗时12 ms"), "Run time: 12 ms");
    const std::string printed = std::string("say ") + IdeText::kCompileOk;
    EXPECT_EQ(ShowWholeLineInUserLanguage(printed), printed);
}

TEST_F(SystemTextTranslation, WithoutACatalogEveryTextIsShownAsItIs) {
    SetSystemTextCatalog({});
    EXPECT_EQ(ShowInUserLanguage(IdeText::kCompileOk), IdeText::kCompileOk);
}

TEST(UserLanguage, FromNamesLocalesAndTheEnvironment) {
    EXPECT_EQ(ParseUserLanguage("zh_CN.UTF-8"), UserLanguage::Chinese);
    EXPECT_EQ(ParseUserLanguage("EN"), UserLanguage::English);
    EXPECT_EQ(ParseUserLanguage("zhx"), std::nullopt);
    EXPECT_EQ(ParseUserLanguage("fr"), std::nullopt);
    EXPECT_EQ(LanguageOfLocale("zh_TW"), UserLanguage::Chinese);
    for (const char* other : {"C", "POSIX", "C.UTF-8", "de_DE.UTF-8", ""})
        EXPECT_EQ(LanguageOfLocale(other), UserLanguage::English) << other;

    const char* saved[] = {std::getenv("KESTREL_LANG"), std::getenv("LC_ALL"), std::getenv("LANG")};
    const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    unsetenv("KESTREL_LANG");
    unsetenv("LC_ALL");
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(LanguageFromEnvironment(), UserLanguage::Chinese);
    setenv("LC_ALL", "C", 1); // LC_ALL comes first
    EXPECT_EQ(LanguageFromEnvironment(), UserLanguage::English);
    setenv("KESTREL_LANG", "zh", 1); // and KESTREL_LANG before any locale
    EXPECT_EQ(LanguageFromEnvironment(), UserLanguage::Chinese);
    const char* names[] = {"KESTREL_LANG", "LC_ALL", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], keep[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}

} // namespace
