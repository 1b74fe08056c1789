/*
 * Prints a note, an error and a coloured line while a capture is active, and checks that each
 * arrives formatted, in order, with the ERROR prefix only on the error.
 */
#include "ConsoleCapture.h"
#include "core/Console.h"

#include <gtest/gtest.h>

TEST(Console, NoteAndErrorLines)
{
    ConsoleCapture capture;
    TVZ::PrintNote("%s - something try to unsubscribe unused resource!", "a.xml");
    TVZ::PrintError("No such file - %s", "b.png");
    TVZ::PrintColored(TVZ::CONSOLE_GREEN, "Time to load path: %dms", 12);
    const std::vector<std::string> expected = {
        "a.xml - something try to unsubscribe unused resource!",
        "ERROR: No such file - b.png",
        "Time to load path: 12ms",
    };
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(capture.HasErrors());
}
