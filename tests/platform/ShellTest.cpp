/*
 * Checks which texts count as web links and how a link is passed to the desktop's opener, with
 * FakeOpener standing in to record what it is started with.
 */
#include "platform/Shell.h"

#include "ConsoleCapture.h"
#include "FakeOpener.h"

#include <gtest/gtest.h>

using namespace TVZ;

TEST(Shell, OnlyWebLinksAreLinks)
{
    // The scheme is compared without regard to case, something must follow it, and a space or
    // control character anywhere makes the text no link.
    const struct
    {
        const char* link;
        bool web;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/survey?a=1&b=2", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"http://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"xterm -e sh", false},
        {"ftp://example.org", false},
        {" http://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--help", false},
        {"https://example.org/\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebLink(c.link), c.web) << c.link;
}


TEST(Shell, LinkReachesXdgOpenAsOneArgument)
{
    FakeOpener opener;
    const std::string link = "https://example.org/survey?x=1;touch$IFS/tmp/pwned&y=`id`";
    ASSERT_TRUE(OpenLink(link));
    // A single line means a single argument, its shell characters unchanged.
    EXPECT_EQ(opener.Arguments(), link + "\n");
}

TEST(Shell, NonWebLinkIsRefusedWithAnError)
{
    FakeOpener opener;
    ConsoleCapture console;
    EXPECT_FALSE(OpenLink("file:///etc/passwd"));
    EXPECT_TRUE(console.HasErrors());
    EXPECT_FALSE(opener.Called());
}
