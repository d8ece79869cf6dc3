#pragma once
// The language the kit speaks to its user. The system's own texts are Chinese: they are the source, shown as they
// are to a Chinese user, and in English to everyone else (the translation lives in translations/kestrel_en.ts).
#include <optional>
#include <string_view>

enum class UserLanguage { Chinese, English };

// "zh", "zh_CN", "zh-TW", "chinese", "中文" give Chinese; "en", "en_GB", "english" give English; anything else nothing.
std::optional<UserLanguage> ParseUserLanguage(std::string_view name);

// Chinese for a Chinese locale ("zh_CN.UTF-8", "zh_TW"), English for every other one ("C" and "POSIX" too).
UserLanguage LanguageOfLocale(std::string_view localeName);

// The language of the command-line tools: KESTREL_LANG when it names one, else the locale's (LC_ALL, then
// LC_MESSAGES, then LANG, the first one set).
UserLanguage LanguageFromEnvironment();
