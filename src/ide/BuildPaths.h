#pragma once
// The names of one build's files, all derived from the source path by plain string rules:
//   folder     the source path up to, not including, its last '/' ("." when it has none)
//   base name  the part after the last '/'; when it holds a period anywhere, its last four characters are dropped,
//              the extension being taken as a period and three letters: demo.bas -> demo, prog.basic -> prog.b,
//              demo.b -> de, x.y -> "" (and a name shorter than four characters with a period gives "" as well);
//              characters, not bytes: a UTF-8 name is never cut inside a character
//   tmp.cod    folder + "/tmp.cod";  image  folder + "/" + base name + ".bin";  tmp.a  temp folder + "/tmp.a"
#include <string>

struct BuildPaths {
    std::string sourceFolder;
    std::string baseName;
    std::string tmpA;
    std::string tmpCod;
    std::string image;

    static BuildPaths For(const std::string& sourcePath, const std::string& tempFolder);
};

// The folder part and the file-name part of a path, split at its last '/'.
std::string FolderOfPath(const std::string& path);
std::string FileNameOfPath(const std::string& path);
// The base name rule above, applied to a file name.
std::string BaseNameOf(const std::string& fileName);
