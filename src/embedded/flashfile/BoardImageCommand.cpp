/*
 * Turns a command line into one flash file: it parses the words, finds the board, loads the image
 * and the optional firmware, has them laid out as flash segments, and encodes those as UF2 or
 * Intel HEX. Each stage runs only if the one before it succeeded, and the output is written last,
 * so a refused request leaves no new file behind. Messages from the lower layers are prefixed with
 * the file they concern.
 */
#include "embedded/flashfile/BoardImageCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "embedded/flashfile/BoardFlash.h"
#include "embedded/flashfile/IntelHex.h"
#include "embedded/flashfile/Uf2.h"
#include "util/AtomicFile.h"
#include "util/FileIdentity.h"

namespace {

const char kUsage[] =
    "usage: kestrel --board-image BOARD IMAGE --hex OUT.hex | --uf2 OUT.uf2 [--firmware FIRMWARE.hex|FIRMWARE.bin]\n";
// Larger than any board's flash: a file beyond it is no image or firmware for one.
constexpr std::streamoff kMaxInputBytes = 16 * 1024 * 1024;

// The pointers refer to the argv strings. A null pointer means "not given yet", which is how
// ReadRequest notices a repeated option.
struct Request {
    const char* board = nullptr;
    const char* image = nullptr;
    const char* output = nullptr;
    const char* firmware = nullptr;
    bool uf2 = false;
};

// Words that do not start with '-' fill the board first and then the image; options may stand
// anywhere between them. A third such word, an unknown option, a repeated option or a missing
// value falls through to the last branch and is refused. "--hex a --uf2 b" fails too, because both
// options fill `output`.
bool ReadRequest(int argc, char** argv, Request& request) {
    for (int i = 0; i < argc; ++i) {
        // An empty argument does not count as a value, so `--hex ""` is refused.
        const bool hasValue = i + 1 < argc && *argv[i + 1];
        if ((!std::strcmp(argv[i], "--hex") || !std::strcmp(argv[i], "--uf2")) && hasValue && !request.output) {
            request.uf2 = !std::strcmp(argv[i], "--uf2");
            request.output = argv[++i];
        } else if (!std::strcmp(argv[i], "--firmware") && hasValue && !request.firmware) {
            request.firmware = argv[++i];
        } else if (*argv[i] && argv[i][0] != '-' && !request.board) {
            request.board = argv[i];
        } else if (*argv[i] && argv[i][0] != '-' && !request.image) {
            request.image = argv[i];
        } else {
            return false;
        }
    }
    return request.board && request.image && request.output;
}

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Opening a FIFO would wait for a writer, and a folder or device has no image in it.
    std::error_code status;
    if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status)) {
        error = std::string(path) + " is not a file";
        return false;
    }
    // Opening at the end makes tellg() give the file's length. A failed open or a failed tellg()
    // both end up as -1.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
    if (length < 0) {
        error = std::string("cannot read ") + path;
        return false;
    }
    if (length > kMaxInputBytes) {
        error = std::string(path) + " is larger than any board's flash";
        return false;
    }
    bytes.resize(std::size_t(length));
    // The stream still stands at the end after measuring, so it has to go back before the read.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        error = std::string("cannot read ") + path;
        return false;
    }
    return true;
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "kestrel: %s\n", message.c_str());
    return 1;
}

}  // namespace

int BoardImageCommand(int argc, char** argv) {
    Request request;
    if (!ReadRequest(argc, argv, request)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const BoardFlash* board = FindBoardFlash(request.board);
    if (board == nullptr) return Fail(std::string("no board ") + request.board + " (boards: " + BoardFlashNames() + ")");
    // This comes before any file is read or written, so that the output cannot overwrite one of
    // its own inputs. Without --firmware the second entry is null and is skipped.
    for (const char* input : {request.image, request.firmware})
        if (input && OutputWouldReplaceSource(request.output, input))
            return Fail(std::string(request.output) + " would replace " + input + "; name another output file");
    std::vector<std::uint8_t> image, firmware;
    std::string error;
    if (!ReadFile(request.image, image, error) || (request.firmware && !ReadFile(request.firmware, firmware, error)))
        return Fail(error);
    std::vector<FlashSegment> firmwareSegments, segments;
    if (request.firmware && !FirmwareSegments(firmware, firmwareSegments, error))
        return Fail(std::string(request.firmware) + ": " + error);
    if (!BoardFlashSegments(*board, image, firmwareSegments, segments, error))
        return Fail(std::string(request.image) + ": " + error);
    std::string text;
    std::vector<std::uint8_t> blocks;
    // Only the buffer of the chosen format is filled; the pointer and size below must follow the
    // same `uf2` flag.
    const bool made = request.uf2 ? WriteUf2(segments, board->uf2Family, blocks, error) : WriteIntelHex(segments, text, error);
    if (!made) return Fail(error);
    const void* bytes = request.uf2 ? static_cast<const void*>(blocks.data()) : static_cast<const void*>(text.data());
    const std::size_t size = request.uf2 ? blocks.size() : text.size();
    if (!WriteFileAtomically(request.output, bytes, size))
        return Fail(std::string("cannot write ") + request.output + ": " + std::strerror(errno));
    std::printf("%s written: %s for the %s, the program at 0x%X%s\n", request.output, request.uf2 ? "UF2" : "Intel HEX",
                board->name, board->slotAddress, firmwareSegments.empty() ? "" : ", with the firmware");
    return 0;
}
