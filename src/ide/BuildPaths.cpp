#include "ide/BuildPaths.h"

std::string FolderOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string FileNameOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BaseNameOf(const std::string& fileName) {
    if (fileName.find('.') == std::string::npos) return fileName;
    return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

BuildPaths BuildPaths::For(const std::string& sourcePath, const std::string& tempFolder) {
    BuildPaths p;
    p.sourceFolder = FolderOfPath(sourcePath);
    p.baseName = BaseNameOf(FileNameOfPath(sourcePath));
    p.tmpA = tempFolder + "/tmp.a";
    p.tmpCod = p.sourceFolder + "/tmp.cod";
    p.image = p.sourceFolder + "/" + p.baseName + ".bin";
    return p;
}
