#pragma once
// What a build of one program gives, as the golden test compares it: the text the compiler wrote (tmp.cod), the
// image, the compiler's own message lines, the build's message-list lines and whether the image was written.
// Findings (the editors' form) are not part of it: warnings may be added to a program that builds, errors only
// to one that does not.
#include <filesystem>
#include <string>

struct BuildRecord {
    bool written = false;
    std::string vasm;      // tmp.cod, empty when the compiler did not write it
    std::string image;     // the image file's bytes, empty when none was written
    std::string messages;  // the message list, one line each, then the compiler's own lines
};

// Builds `source` with the IDE's build pipeline in `work` (emptied first) with the kit's libraries from
// `kitRoot`/lib. Paths of `work` in the messages are written as "$WORK".
BuildRecord BuildWithPipeline(const std::filesystem::path& source, const std::filesystem::path& kitRoot,
                              const std::filesystem::path& work);

// The compiler alone on a text without USE lines: tmp.cod and the compiler's lines; `written` is the result.
BuildRecord CompileText(const std::string& text);

// The golden line of a record: exit status, then the SHA-256 of tmp.cod, of the image and of the messages.
std::string GoldenLine(const BuildRecord& record);
