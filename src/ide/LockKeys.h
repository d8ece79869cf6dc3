#pragma once
// The states of the three lock keys for the status bar's CAP / NUM / SCRL indicators. Linux shows them as keyboard
// LEDs under /sys/class/leds (names ending in "::capslock", "::numlock", "::scrolllock"), readable by every user and
// independent of the window system; where no such LED exists the state is unknown.
#include <optional>
#include <string>

enum class LockKey { Caps, Num, Scroll };

// On when any keyboard's LED for `key` is lit; nullopt when the folder has no LED for it.
std::optional<bool> ReadLockKey(LockKey key, const std::string& ledFolder = "/sys/class/leds");
