#pragma once
// SHA-256 of a byte string as 64 lower-case hex digits, so that a golden digest can be checked with sha256sum.
#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view bytes);
