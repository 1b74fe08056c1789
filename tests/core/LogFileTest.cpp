/*
 * Checks CLogFile and the console functions by comparing exact text, read back from disk for the
 * log and captured for the console. A log finds its file through a CFileSystem, writes each line
 * out at once and ignores lines while it is closed. The log tests make a temporary folder current
 * first, because the log is opened by a relative name.
 */
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/LogFile.h"
#include "core/ResourcesMap.h"

#include <gtest/gtest.h>

using namespace TVZ;

TEST(LogFile, LinesAreFlushedOneByOne)
{
    fixtures::TempFolder temp;
    fixtures::ScopedCurrentFolder here(temp.Path());
    temp.Write("log.txt", "left from the last run\n");
    CFileSystem files;
    CLogFile log;
    ASSERT_TRUE(log.Open(files, "log.txt"));
    // Opening empties a file that is already there, so lines of an earlier run do not mix with new
    // ones.
    EXPECT_EQ(fixtures::ReadText(temp / "log.txt"), "");
    log.WriteLine("Before update funicular");
    // Readable at once, while the log is still open.
    EXPECT_EQ(fixtures::ReadText(temp / "log.txt"), "Before update funicular\n");
    // An empty line still writes its newline.
    log.WriteLine("");
    log.WriteLine("CGuardTowerBuilding::Update - End");
    EXPECT_EQ(fixtures::ReadText(temp / "log.txt"), "Before update funicular\n\nCGuardTowerBuilding::Update - End\n");
    log.Close();
    log.WriteLine("after close");
    EXPECT_EQ(fixtures::ReadText(temp / "log.txt"), "Before update funicular\n\nCGuardTowerBuilding::Update - End\n");
}

TEST(LogFile, ClosedLogWritesNothing)
{
    fixtures::TempFolder temp;
    fixtures::ScopedCurrentFolder here(temp.Path());
    ConsoleCapture capture;
    CLogFile log;
    EXPECT_FALSE(log.IsOpen());
    log.WriteLine("nothing");
    EXPECT_FALSE(std::filesystem::exists(temp / "log.txt"));
    // A log that cannot be opened stays closed, silently.
    CFileSystem files;
    // Open does not create missing folders.
    EXPECT_FALSE(log.Open(files, "no/such/folder/log.txt"));
    log.WriteLine("nothing");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogFile, NameGoesThroughTheEditionMap)
{
    fixtures::TempFolder temp;
    fixtures::ScopedCurrentFolder here(temp.Path());
    CResourcesMap map;
    map.SetRedirect("log.txt", "edition_log.txt");
    CFileSystem files;
    // The redirect has to be in place before Open, where the name is resolved.
    files.SetResourcesMap(&map);
    CLogFile log;
    ASSERT_TRUE(log.Open(files, "log.txt"));
    log.WriteLine("mapped");
    EXPECT_EQ(fixtures::ReadText(temp / "edition_log.txt"), "mapped\n");
    EXPECT_FALSE(std::filesystem::exists(temp / "log.txt"));
}

TEST(Console, PlainLinesOffATerminal)
{
    // Standard error is not a terminal under the test runner: no colour codes.
    testing::internal::CaptureStderr();
    PrintError("No such file - %s", "x.xml");
    PrintNote("note %d", 1);
    PrintColored(CONSOLE_GREEN, "Time to load level: %dms", 5);
    // Off a terminal a change of colour writes nothing, so the expected text ends with the line
    // before it.
    SetConsoleColor(CONSOLE_RED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: No such file - x.xml\nnote 1\nTime to load level: 5ms\n");
}
