/*
 * Settles on Chinese or English from a name the user gave or from a locale. Both parsers compare
 * lowercased text. ParseUserLanguage can answer nothing, and LanguageFromEnvironment then falls
 * through from the forced name to the locale variables.
 */
#include "ide/UserLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // tolower is undefined for negative values, which UTF-8 bytes are where char is signed.
    for (char& c : lowered) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "zh" alone or followed by a region, a codeset or a modifier.
bool NamesLanguage(std::string_view lowered, std::string_view code) {
    // The prefix test comes first, so the index stays in range: "zh_cn" has '_' at 2 and matches,
    // "zhx" does not.
    return StartsWith(lowered, code) &&
           (lowered.size() == code.size() || std::string_view("_-.@").find(lowered[code.size()]) != std::string_view::npos);
}

} // namespace

std::optional<UserLanguage> ParseUserLanguage(std::string_view name) {
    const std::string lowered = Lowered(name);
    if (NamesLanguage(lowered, "zh") || lowered == "chinese" || name == "中文") return UserLanguage::Chinese;
    if (NamesLanguage(lowered, "en") || lowered == "english") return UserLanguage::English;
    return std::nullopt;
}

UserLanguage LanguageOfLocale(std::string_view localeName) {
    return NamesLanguage(Lowered(localeName), "zh") ? UserLanguage::Chinese : UserLanguage::English;
}

UserLanguage LanguageFromEnvironment() {
    if (const char* forced = std::getenv("KESTREL_LANG"))
        if (std::optional<UserLanguage> language = ParseUserLanguage(forced)) return *language;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset.
        if (value && *value) return LanguageOfLocale(value);
    }
    return UserLanguage::English;
}
