#pragma once
// CLineMap: which file and line each address of a program image was compiled from.
//
// A BASIC build writes one beside the image (prog.map beside prog.bin) and one beside the VAsm text (tmp.map
// beside tmp.cod), so that the runner can name the line of a run-time error. It is a small text file:
//
//   kestrel line map 1
//   image 1036 cbf29ce484222325
//   file 1 prog.bas
//   file 2 /usr/share/kestrel/stdlib/STRING.LIB
//   0 0 0
//   5 1 3
//   2a 1 4
//
// The first line names the format and its version. "image" gives the size in bytes of the program's memory
// image and its FNV-1a 64-bit hash (hexadecimal): a map belongs only to the image it was made with, and a
// runner that finds another image beside it ignores it. Each "file" line numbers a file (from 1); the path is
// the rest of the line, relative to the map's own folder unless it starts with "/". Then come the ranges, in
// rising order of address: "ADDRESS FILE LINE" (address in hexadecimal, file number and line in decimal)
// means that the code from ADDRESS up to the next range's address was compiled from that line of that file;
// file 0 stands for code that comes from no line (the start-up code, the data), and the last range runs to
// the end of memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLineMap {
public:
    struct Range {
        std::uint32_t address = 0;
        std::uint32_t file = 0;   // index into Files() plus one; 0 for no file
        std::int32_t line = 0;
    };
    struct Place {
        std::string file;         // empty when the address comes from no line
        std::int32_t line = 0;
    };

    // A map file larger than this is not read.
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

    // The FNV-1a 64-bit hash of a memory image.
    static std::uint64_t HashImage(const std::uint8_t* memory, std::uint32_t size);

    void SetImage(const std::uint8_t* memory, std::uint32_t size);
    // Number of a file for AddRange (from 1), adding it when new.
    std::uint32_t FileNumber(const std::string& path);
    // Code from `address` on comes from `line` of file `file` (0: from no line). A range at the address of
    // the last one replaces it; one with the same place as the last one adds nothing.
    void AddRange(std::uint32_t address, std::uint32_t file, std::int32_t line);

    // The map as text; paths inside `folder` (with its final '/') are written relative to it.
    std::string Text(const std::string& folder) const;
    bool Write(const std::string& path) const;
    // Reads a map file; false (and an empty map) when it is missing or not a well-formed map. Paths stay as
    // written (relative ones are relative to the map's folder).
    bool Read(const std::string& path);

    // True when the map was made for this image.
    bool Matches(const std::uint8_t* memory, std::uint32_t size) const;
    Place PlaceOf(std::uint32_t address) const;

    const std::vector<std::string>& Files() const { return m_files; }
    const std::vector<Range>& Ranges() const { return m_ranges; }

    // Where the map of a program goes: beside it, with ".map" for its extension (prog.bin -> prog.map,
    // tmp.cod -> tmp.map). Folders may be separated with '/' or '\'.
    static std::string PathBeside(std::string_view program);

private:
    bool Parse(std::string_view text);

    std::uint32_t m_imageSize = 0;
    std::uint64_t m_imageHash = 0;
    std::vector<std::string> m_files;
    std::vector<Range> m_ranges;
};
