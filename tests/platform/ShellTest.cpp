#include "platform/Shell.h"

#include "ConsoleCapture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace TVZ;
namespace fs = std::filesystem;

TEST(Shell, OnlyWebLinksAreLinks)
{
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

namespace
{
// A stand-in xdg-open on PATH that writes each argument on a line of a file.
class FakeOpener
{
public:
    FakeOpener()
    {
        char pattern[] = "/tmp/tvz_opener_XXXXXX";
        m_Dir = mkdtemp(pattern);
        m_Out = m_Dir + "/args.txt";
        std::ofstream script(m_Dir + "/xdg-open");
        // Written beside, then renamed, so the file appears whole.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_Out << ".part'; done\n"
               << "mv '" << m_Out << ".part' '" << m_Out << "'\n";
        script.close();
        fs::permissions(m_Dir + "/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Dir + ":" + m_OldPath).c_str(), 1);
    }
    ~FakeOpener()
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        fs::remove_all(m_Dir);
    }
    // Waits (bounded) for the fake to have written something.
    std::string Arguments() const
    {
        for (int i = 0; i < 500 && !fs::exists(m_Out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_Out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Called() const { return fs::exists(m_Out); }

private:
    std::string m_Dir;
    std::string m_Out;
    std::string m_OldPath;
};
} // namespace

TEST(Shell, LinkReachesXdgOpenAsOneArgument)
{
    FakeOpener opener;
    const std::string link = "https://example.org/survey?x=1;touch$IFS/tmp/pwned&y=`id`";
    ASSERT_TRUE(OpenLink(link));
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
