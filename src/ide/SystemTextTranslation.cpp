/*
 * Turns system texts into the user's language through one catalog shared by the whole process.
 * Both entry points compare the text with the table of system texts: a format is matched as a
 * whole, its values are taken out, and they are put into the translated format. ShowInUserLanguage
 * goes on to replace plain texts inside a longer one, which ShowWholeLineInUserLanguage does not
 * do. Without a catalog or a translation the words stay as they came.
 */
#include "ide/SystemTextTranslation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <vector>

#include "ide/IdeTexts.h"

namespace {

// Built on first use, so a call made during static initialisation finds it ready.
SystemTextCatalog& Catalog() {
    static SystemTextCatalog catalog;
    return catalog;
}

bool IsFormat(std::string_view text) { return text.find('%') != std::string_view::npos; }

// The values of a format's %d and %s in `text`, when the whole text has the format's shape.
struct Filled {
    // Numbers and names are kept apart, each in order of appearance, so a translation may move a
    // %s before a %d but cannot swap two of the same kind.
    std::vector<long> numbers;
    std::vector<std::string> names;
};

// Walks format and text side by side: "%s:%d" against "a.bas:12" gives the name "a.bas" and the
// number 12. There is no going back: a name ends at the first place its following literal occurs,
// so "a:b:12" does not match.
std::optional<Filled> MatchFormat(std::string_view format, std::string_view text) {
    Filled filled;
    size_t f = 0, t = 0;
    while (f < format.size()) {
        if (format.substr(f, 2) == "%d") {
            size_t end = t + (t < text.size() && text[t] == '-');
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            // At least one digit is needed; a minus sign alone is no number.
            if (end == t || (end == t + 1 && text[t] == '-')) return std::nullopt;
            // Copied into a string because strtol needs a terminating null, which a view does not
            // promise.
            filled.numbers.push_back(std::strtol(std::string(text.substr(t, end - t)).c_str(), nullptr, 10));
            t = end;
            f += 2;
        } else if (format.substr(f, 2) == "%s") {
            // A name runs up to the literal text that follows it.
            const size_t next = format.find('%', f + 2);
            const std::string_view literal = format.substr(f + 2, next == std::string_view::npos ? next : next - f - 2);
            // With no literal after it, the %s takes all the text that is left.
            const size_t end = literal.empty() ? text.size() : text.find(literal, t);
            if (end == std::string_view::npos) return std::nullopt;
            filled.names.emplace_back(text.substr(t, end - t));
            t = end;
            f += 2;
        } else {
            if (t >= text.size() || text[t] != format[f]) return std::nullopt;
            ++t, ++f;
        }
    }
    // Text left over after the format's end means no match.
    if (t != text.size()) return std::nullopt;
    return filled;
}

// The translated format with the values put back in their order (the formats hold a %d before any %s).
std::string Fill(const std::string& format, const Filled& filled) {
    std::string out;
    size_t number = 0, name = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A placeholder with no value left is copied as it stands. Only the format is scanned, so
        // a "%d" inside a name put in is not filled.
        if (format.compare(i, 2, "%d") == 0 && number < filled.numbers.size()) {
            out += std::to_string(filled.numbers[number++]);
            ++i;
        } else if (format.compare(i, 2, "%s") == 0 && name < filled.names.size()) {
            out += filled.names[name++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// The plain texts, longest first, so that a text that holds another is replaced whole.
std::vector<std::string_view> PlainTextsLongestFirst() {
    std::vector<std::string_view> texts;
    for (const char* text : IdeText::kSystemTexts)
        if (!IsFormat(text)) texts.emplace_back(text);
    std::stable_sort(texts.begin(), texts.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    return texts;
}

} // namespace

void SetSystemTextCatalog(SystemTextCatalog catalog) { Catalog() = std::move(catalog); }

std::string ShowWholeLineInUserLanguage(std::string_view text) {
    const SystemTextCatalog& catalog = Catalog();
    if (!catalog) return std::string(text);
    for (const char* system : IdeText::kSystemTexts) {
        if (!IsFormat(system)) {
            if (text != system) continue;
            const std::string translated = catalog(system);
            return translated.empty() ? std::string(text) : translated;
        }
        if (std::optional<Filled> filled = MatchFormat(system, text)) {
            const std::string translated = catalog(system);
            return translated.empty() ? std::string(text) : Fill(translated, *filled);
        }
    }
    return std::string(text);
}

std::string ShowInUserLanguage(std::string_view text) {
    const SystemTextCatalog& catalog = Catalog();
    if (!catalog) return std::string(text);
    for (const char* format : IdeText::kSystemTexts) {
        if (!IsFormat(format)) continue;
        if (std::optional<Filled> filled = MatchFormat(format, text)) {
            const std::string translated = catalog(format);
            return translated.empty() ? std::string(text) : Fill(translated, *filled);
        }
    }
    // Sorted once, on the first call that gets this far.
    static const std::vector<std::string_view> plain = PlainTextsLongestFirst();
    std::string shown(text);
    for (std::string_view piece : plain) {
        for (size_t at = shown.find(piece); at != std::string::npos;) {
            const std::string translated = catalog(std::string(piece).c_str());
            // Without a translation the piece stays, and the search moves to the next one.
            if (translated.empty()) break;
            shown.replace(at, piece.size(), translated);
            // Goes on behind the translation, so one that contains its own source text is not
            // replaced over and over.
            at = shown.find(piece, at + translated.size());
        }
    }
    return shown;
}
