/*
 * Finds a lock key's state by scanning the LED folder for names with the key's suffix and reading
 * each match's brightness file.
 */
#include "ide/LockKeys.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

const char* LedSuffix(LockKey key) {
    switch (key) {
    case LockKey::Caps: return "::capslock";
    case LockKey::Num: return "::numlock";
    case LockKey::Scroll: return "::scrolllock";
    }
    return "";
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool LedIsLit(const std::filesystem::path& led) {
    std::ifstream brightness(led / "brightness");
    int level = 0;
    return brightness >> level && level > 0;
}

} // namespace

std::optional<bool> ReadLockKey(LockKey key, const std::string& ledFolder) {
    std::error_code ec;
    std::optional<bool> state;
    // A folder that cannot be opened sets ec and ends the loop at once, so the state stays
    // unknown.
    for (std::filesystem::directory_iterator it(ledFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!EndsWith(it->path().filename().string(), LedSuffix(key))) continue;
        // A match alone makes the state known; once one LED is lit, later ones cannot turn it off.
        state = state.value_or(false) || LedIsLit(it->path());
    }
    return state;
}
