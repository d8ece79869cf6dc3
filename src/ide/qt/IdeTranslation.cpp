/*
 * Picks the language of the system's texts and installs the matching catalog. Chinese gets an
 * empty catalog, so texts pass unchanged; English looks texts up in one translator that lives
 * until exit, which lets the installed lambda hold a reference to it.
 */
#include "ide/qt/IdeTranslation.h"

#include <QLocale>
#include <QTranslator>

#include <cstdlib>

#include "ide/SystemTextTranslation.h"

namespace {

UserLanguage g_language = UserLanguage::Chinese;

QTranslator& EnglishTranslator() {
    static QTranslator translator;
    return translator;
}

} // namespace

bool UseUserLanguage(UserLanguage language) {
    g_language = language;
    if (language == UserLanguage::Chinese) {
        SetSystemTextCatalog({});
        return true;
    }
    QTranslator& translator = EnglishTranslator();
    // Loads once: switching back to English later finds the translator filled.
    if (translator.isEmpty() && !translator.load(QStringLiteral(":/i18n/kestrel_en.qm"))) {
        SetSystemTextCatalog({});
        return false;
    }
    SetSystemTextCatalog([&translator](const char* source) {
        return translator.translate("SystemText", source).toStdString();
    });
    return true;
}

UserLanguage CurrentUserLanguage() { return g_language; }

UserLanguage IdeLanguage(std::optional<UserLanguage> chosen) {
    if (chosen) return *chosen;
    // An unparsable KESTREL_LANG falls through to the locale.
    if (const char* forced = std::getenv("KESTREL_LANG"))
        if (std::optional<UserLanguage> language = ParseUserLanguage(forced)) return *language;
    return LanguageOfLocale(QLocale::system().name().toStdString());
}
