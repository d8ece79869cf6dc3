/*
 * Matches the output's own directory entry first against the source's entry, then against the file
 * the source resolves to.
 */
#include "util/FileIdentity.h"

#include <sys/stat.h>

namespace {

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool OutputWouldReplaceSource(const std::string& output, const std::string& source) {
    struct stat outputEntry;
    if (lstat(output.c_str(), &outputEntry) != 0) return false;
    struct stat sourceEntry, sourceFile;
    if (lstat(source.c_str(), &sourceEntry) == 0 && SameInode(outputEntry, sourceEntry)) return true;
    // When source is a link to a.bas and output is a.bas, only this link-following lookup matches.
    return stat(source.c_str(), &sourceFile) == 0 && SameInode(outputEntry, sourceFile);
}
