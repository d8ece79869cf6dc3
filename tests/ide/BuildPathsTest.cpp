// The names of a build's files, derived from the source path.
#include <gtest/gtest.h>

#include "ide/BuildPaths.h"

namespace {

struct NameCase {
    const char* source;
    const char* image;
    const char* tmpCod;
};

// The base name drops the last four characters whenever the file name holds a period anywhere.
TEST(BuildPaths, ImageAndVasmFilesSitBesideTheSource) {
    const NameCase cases[] = {
        {"/w/demo.bas", "/w/demo.bin", "/w/tmp.cod"},
        {"/w/prog", "/w/prog.bin", "/w/tmp.cod"},
        {"/w/prog.basic", "/w/prog.b.bin", "/w/tmp.cod"},
        {"/w/demo.b", "/w/de.bin", "/w/tmp.cod"},
        {"/w/x.y", "/w/.bin", "/w/tmp.cod"},
        {"/w/a.", "/w/.bin", "/w/tmp.cod"},            // shorter than the four characters to drop
        {"/w/v1.2/prog", "/w/v1.2/prog.bin", "/w/v1.2/tmp.cod"}, // a period in a folder does not count
        {"/prog.bas", "/prog.bin", "/tmp.cod"},
        {"prog.bas", "./prog.bin", "./tmp.cod"},        // no folder at all: the current one
        {"/w/程序.bas", "/w/程序.bin", "/w/tmp.cod"},   // UTF-8 names: characters are dropped, not bytes
        {"/w/prog.文件", "/w/pro.bin", "/w/tmp.cod"},
        {"/w/é.bas", "/w/é.bin", "/w/tmp.cod"},
    };
    for (const NameCase& c : cases) {
        BuildPaths p = BuildPaths::For(c.source, "/opt/kit");
        EXPECT_EQ(p.image, c.image) << c.source;
        EXPECT_EQ(p.tmpCod, c.tmpCod) << c.source;
        EXPECT_EQ(p.tmpA, "/opt/kit/tmp.a") << c.source;
    }
}

} // namespace
