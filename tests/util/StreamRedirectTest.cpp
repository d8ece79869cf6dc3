#include <gtest/gtest.h>

#include <string>

#include "util/FileStream.h"
#include "util/MemoryStream.h"

namespace {

std::string Content(const CMemoryStream& stream) { return std::string(stream.Data(), stream.Size()); }

// Every public operation of a redirected stream acts on the target, through a chain of redirects.
TEST(StreamRedirect, EveryOperationReachesTheEndOfTheChain) {
    CFileStream first;  // unopened: on its own it would swallow writes and read nothing
    CMemoryStream middle;
    CMemoryStream last;
    ASSERT_EQ(first.SetRedirect(&middle), 0);
    ASSERT_EQ(middle.SetRedirect(&last), 0);

    EXPECT_EQ(first.Write("hello", 5), 5);
    EXPECT_EQ(first.PutC('!'), '!');
    EXPECT_EQ(first.Tell(), 6);
    EXPECT_EQ(first.Seek(1, 0), 0);
    EXPECT_EQ(first.GetC(), 'e');
    char buffer[8] = {};
    EXPECT_EQ(first.Read(buffer, 3), 3);
    EXPECT_STREQ(buffer, "llo");
    EXPECT_EQ(first.Eof(), 0);
    EXPECT_EQ(first.GetC(), '!');
    EXPECT_NE(first.Eof(), 0);

    EXPECT_EQ(Content(last), "hello!");
    EXPECT_EQ(middle.Size(), 0u);
}

TEST(StreamRedirect, RemovingTheRedirectRestoresTheStreamsOwnBehaviour) {
    CFileStream unopened;
    CMemoryStream target;
    unopened.SetRedirect(&target);
    EXPECT_EQ(unopened.GetRedirect(), &target);
    unopened.WriteText("one ").WriteText("two");
    ASSERT_EQ(unopened.SetRedirect(nullptr), 0);
    EXPECT_EQ(unopened.GetRedirect(), nullptr);
    EXPECT_EQ(unopened.Write("three", 5), 0);
    EXPECT_EQ(unopened.PutC('x'), -1);
    EXPECT_EQ(Content(target), "one two");
}

// A redirect that leads back to the stream itself would recurse without end; it is refused.
TEST(StreamRedirect, CyclesAreRefused) {
    CMemoryStream a, b, c;
    EXPECT_EQ(a.SetRedirect(&a), -1);
    ASSERT_EQ(a.SetRedirect(&b), 0);
    ASSERT_EQ(b.SetRedirect(&c), 0);
    EXPECT_EQ(c.SetRedirect(&a), -1);
    EXPECT_EQ(c.GetRedirect(), nullptr);
    a.WriteText("safe");
    EXPECT_EQ(Content(c), "safe");
}

TEST(StreamRedirect, EmptyOrInvalidTransfersMoveNothing) {
    CMemoryStream stream;
    char buffer[4];
    EXPECT_EQ(stream.Write("abc", 0), 0);
    EXPECT_EQ(stream.Write("abc", -3), 0);
    EXPECT_EQ(stream.Write(nullptr, 3), 0);
    stream.WriteText(nullptr);
    EXPECT_EQ(stream.Size(), 0u);
    stream.WriteText("abc");
    stream.Seek(0, 0);
    EXPECT_EQ(stream.Read(buffer, -1), 0);
    EXPECT_EQ(stream.Read(nullptr, 2), 0);
    EXPECT_EQ(stream.Tell(), 0);
}

}  // namespace
