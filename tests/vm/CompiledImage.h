#pragma once
// A BASIC text built into a machine image in memory by the compiler and the assembler, as a build would (kept
// apart from the machine tests' own Code builder, whose name the compiler's headers also use).
#include <cstdint>
#include <string>
#include <vector>

// True when the text compiles and assembles; memory and the eight registers then hold the image.
bool CompileBasicImage(const std::string& source, std::vector<std::uint8_t>& memory, std::uint32_t* registers);
