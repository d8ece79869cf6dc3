#pragma once
// Whether writing a tool's output would destroy its input. Names alone do not tell ("x.bas" and "./x.bas",
// hard links, a link named like the output), so the files are compared by device and inode.
#include <string>

// True when replacing the directory entry `output` would replace or overwrite the file `source` reads: the
// entry is the source's own entry, or is (a hard link of) the file the source names. An output that does not
// exist yet is never the source. Outputs are replaced, never written through a link, so a link at `output`
// is compared as itself.
bool OutputWouldReplaceSource(const std::string& output, const std::string& source);
