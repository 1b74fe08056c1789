/*
 * Checks that one copy of the game holds the lock and that a later one, refused by Acquire, can
 * send it a raise request. Both copies live in this one process, as two CSingleInstance objects
 * with the same name. They find each other through files in the runtime folder, so the fixture
 * points XDG_RUNTIME_DIR at a fresh folder before a test and puts the old value back afterwards.
 */
#include "platform/SingleInstance.h"

#include "ConsoleCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TVZ;
namespace fs = std::filesystem;

namespace
{
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so the pattern has to be an array
        // that can be changed.
        char pattern[] = "/tmp/tvz_instance_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // An unset variable and an empty one have to be restored differently.
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_HadOld)
            setenv("XDG_RUNTIME_DIR", m_Old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(m_Dir);
    }

    std::string m_Dir;
    std::string m_Old;
    bool m_HadOld = false;
};
} // namespace

TEST_F(SingleInstanceTest, NamesLieInTheRuntimeFolder)
{
    CSingleInstance instance("TVZ_TEST_GAME");
    EXPECT_EQ(instance.GetLockPath(), m_Dir + "/TVZ_TEST_GAME.lock");
    EXPECT_EQ(instance.GetSocketPath(), m_Dir + "/TVZ_TEST_GAME.sock");
}

TEST_F(SingleInstanceTest, SecondCopyFindsTheLockTakenAndAsksTheFirstToRaise)
{
    CSingleInstance first("TVZ_TEST_GAME");
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(first.TakeRaiseRequest());

    CSingleInstance second("TVZ_TEST_GAME");
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.RequestRaise());
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.TakeRaiseRequest()); // served once
}

TEST_F(SingleInstanceTest, LockIsFreeAgainWhenTheFirstCopyEnds)
{
    {
        // The inner block ends the first copy: its destructor has to give up the lock and remove
        // the socket file.
        CSingleInstance first("TVZ_TEST_GAME");
        ASSERT_TRUE(first.Acquire());
    }
    EXPECT_FALSE(fs::exists(m_Dir + "/TVZ_TEST_GAME.sock"));
    CSingleInstance next("TVZ_TEST_GAME");
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedCopyIsReplaced)
{
    // A copy that crashed leaves its socket file; the lock went with its process.
    { std::ofstream(m_Dir + "/TVZ_TEST_GAME.sock") << "stale"; }
    CSingleInstance first("TVZ_TEST_GAME");
    ASSERT_TRUE(first.Acquire());
    CSingleInstance second("TVZ_TEST_GAME");
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.RequestRaise());
    EXPECT_TRUE(first.TakeRaiseRequest());
}

TEST_F(SingleInstanceTest, NobodyListeningMeansTheRequestFails)
{
    CSingleInstance alone("TVZ_TEST_GAME");
    EXPECT_FALSE(alone.RequestRaise());
}

TEST_F(SingleInstanceTest, UnusableLockFolderGivesAnErrorAndTheCopyRuns)
{
    // The lock file cannot be made in a folder that does not exist; the copy reports an error and
    // Acquire still returns true.
    setenv("XDG_RUNTIME_DIR", (m_Dir + "/missing").c_str(), 1);
    ConsoleCapture console;
    CSingleInstance instance("TVZ_TEST_GAME");
    EXPECT_TRUE(instance.Acquire());
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(SingleInstanceTest, LockThatIsALinkIsRefused)
{
    fs::create_symlink(m_Dir + "/elsewhere", m_Dir + "/TVZ_TEST_GAME.lock");
    ConsoleCapture console;
    CSingleInstance instance("TVZ_TEST_GAME");
    EXPECT_TRUE(instance.Acquire());
    EXPECT_TRUE(console.HasErrors());
    // The link's target does not exist; had the link been followed, creating the lock file would
    // have made it.
    EXPECT_FALSE(fs::exists(m_Dir + "/elsewhere"));
}

TEST_F(SingleInstanceTest, TemporaryFolderNamesCarryTheUserId)
{
    unsetenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    CSingleInstance instance("TVZ_TEST_GAME");
    EXPECT_EQ(instance.GetLockPath(), folder + "/TVZ_TEST_GAME-" + std::to_string(getuid()) + ".lock");
}
