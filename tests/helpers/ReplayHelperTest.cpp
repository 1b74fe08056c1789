/*
 * Tests the replay helper in both directions. While recording, Update adds up frame times and each
 * Record call stores the pause so far, followed by the pointer event; Save writes that list as XML
 * and ends the recording. For playback, Load fills a queue, StartReplay starts it, and each Update
 * takes events off it and hands them to the callbacks. The fixture's callbacks append what they
 * get to one list, which the tests compare with the expected events.
 */
#include "ConsoleCapture.h"
#include "TestApplication.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "helpers/ReplayHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace TVZ::tarvel;
using helpers::CReplayHelper;
using helpers::SReplayEvent;

namespace
{
SReplayEvent Pause(float sleep)
{
    // Position and button keep their defaults, as they do in a recorded pause, so whole events can
    // be compared.
    SReplayEvent e;
    e.kind = SReplayEvent::KIND_PAUSE;
    e.sleep = sleep;
    return e;
}
SReplayEvent Pointer(int kind, float x, float y, int button = 0)
{
    SReplayEvent e;
    e.kind = kind;
    e.position = TVZ::Vector(x, y, 0.0f);
    e.button = button;
    return e;
}

// A replay helper of its own writing into a folder of its own; the callbacks note what arrives.
class ReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_replay_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        files.SetDataFolder(TVZ::Utf8ToWide(folder.string() + "/"));
        // The helper is given a pointer to the fixture's file system, so Save and Load both work
        // in the temporary folder.
        replay.SetFileSystem(&files);
        // Each callback rebuilds a full event from its arguments, so the played events can be
        // compared directly with the recorded ones. Pauses have no callback and never appear in
        // the list.
        replay.SetMoveCallback([this](const TVZ::Vector& p) {
            seen.push_back(Pointer(SReplayEvent::KIND_MOVE, p.x, p.y));
            return ui::RC_CONTINUE;
        });
        replay.SetDownCallback([this](const TVZ::Vector& p, int button) {
            seen.push_back(Pointer(SReplayEvent::KIND_DOWN, p.x, p.y, button));
            return ui::RC_CONTINUE;
        });
        replay.SetUpCallback([this](const TVZ::Vector& p, int button) {
            seen.push_back(Pointer(SReplayEvent::KIND_UP, p.x, p.y, button));
            return ui::RC_CONTINUE;
        });
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestApplication app;
    std::filesystem::path folder;
    // Declared before the helper that points at it. Members are destroyed in reverse order, so the
    // file system outlives the helper.
    TVZ::CFileSystem files;
    CReplayHelper replay;
    std::vector<SReplayEvent> seen;
    ConsoleCapture console;
};
} // namespace

TEST_F(ReplayTest, TwoClicksAreRecordedWithTheGapsBeforeEachEvent)
{
    replay.RecordDown(TVZ::Vector(1, 2), 0); // not recording: nothing
    replay.StartRecording();
    replay.Update(0.25f);
    replay.RecordDown(TVZ::Vector(10, 20), 0);
    replay.Update(0.125f);
    replay.RecordUp(TVZ::Vector(10, 20), 0);
    replay.Update(0.5f);
    replay.RecordDown(TVZ::Vector(-5, 7), 2);
    replay.RecordUp(TVZ::Vector(-5, 7), 2);
    // Pauses and pointer events strictly alternate. The last release follows its press with no
    // Update between them and still gets a pause of 0, so four pointer events make eight entries.
    const std::vector<SReplayEvent> expected = {
        Pause(0.25f), Pointer(SReplayEvent::KIND_DOWN, 10, 20, 0), Pause(0.125f), Pointer(SReplayEvent::KIND_UP, 10, 20, 0),
        Pause(0.5f),  Pointer(SReplayEvent::KIND_DOWN, -5, 7, 2),  Pause(0.0f),   Pointer(SReplayEvent::KIND_UP, -5, 7, 2),
    };
    EXPECT_EQ(replay.GetRecorded(), expected);
}

TEST_F(ReplayTest, SaveWritesTheReplayFileOnlyWhileRecording)
{
    replay.Save("none.xml");
    EXPECT_FALSE(std::filesystem::exists(folder / "none.xml"));

    replay.StartRecording();
    replay.Update(0.5f);
    replay.RecordMove(TVZ::Vector(1.5f, -2.25f));
    replay.Update(0.1f);
    replay.RecordDown(TVZ::Vector(3, 4), 2);
    replay.Save("replay.xml");
    EXPECT_FALSE(replay.IsRecording());
    // Sleep is written with enough digits to read back the same float, hence 0.100000001 for 0.1f.
    // The button attribute appears for the press, but not for moves or pauses.
    EXPECT_EQ(Read("replay.xml"), "<?xml version=\"1.0\"?>\n"
                                  "<replay>\n"
                                  "  <event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"0.5\" />\n"
                                  "  <event type=\"0\" mouse_x=\"1.5\" mouse_y=\"-2.25\" sleep=\"0\" />\n"
                                  "  <event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"0.100000001\" />\n"
                                  "  <event type=\"2\" mouse_x=\"3\" mouse_y=\"4\" sleep=\"0\" button=\"2\" />\n"
                                  "</replay>\n");
    // A second save without recording changes nothing.
    std::filesystem::remove(folder / "replay.xml");
    // The first Save ended the recording, so this one must not bring the removed file back.
    replay.Save("replay.xml");
    EXPECT_FALSE(std::filesystem::exists(folder / "replay.xml"));
}

// Each pointer event waits for the pause before it; what is left of a frame counts for the next.
TEST_F(ReplayTest, PlaybackWaitsForEachPauseAndCarriesTheRemainder)
{
    std::ofstream(folder / "in.xml") << "<replay>"
                                        "<event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"0.3\"/>"
                                        "<event type=\"2\" mouse_x=\"5\" mouse_y=\"6\" sleep=\"0\"/>"
                                        "<event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"0.25\"/>"
                                        "<event type=\"1\" mouse_x=\"5\" mouse_y=\"6\" sleep=\"0\"/>"
                                        "<event type=\"0\" mouse_x=\"7\" mouse_y=\"8\" sleep=\"0\"/>"
                                        "</replay>";
    ASSERT_TRUE(replay.Load("in.xml"));
    replay.StartReplay();
    struct Step
    {
        float dt;
        // Total number of events seen after the step, not the number fired in it. The third frame
        // reaches 0.375 s, which ends the pause of 0.3 and leaves 0.075. The fifth reaches 0.075 +
        // 0.25 = 0.325, enough for the pause of 0.25. The move has no pause before it, yet it
        // fires only in the sixth frame.
        size_t seen;
    } steps[] = {{0.125f, 0}, {0.125f, 0}, {0.125f, 1}, {0.125f, 1}, {0.125f, 2}, {0.125f, 3}};
    for (const Step& s : steps)
    {
        replay.Update(s.dt);
        EXPECT_EQ(seen.size(), s.seen);
    }
    // Playback also writes the pointer position into the application's input state, so code that
    // polls the mouse sees the replayed position.
    EXPECT_EQ(app.App().m_InputState.m_MousePosition, TVZ::Vector(7, 8, 0));
    EXPECT_TRUE(replay.IsReplaying());
    // The last event leaves the replay running; it takes one more Update, with the queue empty, to
    // end it.
    replay.Update(0.125f);
    EXPECT_FALSE(replay.IsReplaying());
    EXPECT_TRUE(console.Contains("End replay"));
}

// The frame in which each pointer event fires, frames of 1/8 s: what a pause leaves over
// counts towards the next one, and a second pause waits for the next frame, whatever is left.
TEST_F(ReplayTest, RemaindersCarryOnAndEachFrameTakesOnePause)
{
    // All times are multiples of 1/16, which floats hold exactly and std::to_string prints in
    // full, so a pause that ends exactly on a frame can be tested. In the first row, frame 3
    // reaches 6/16 and leaves 1/16; with frame 4 that makes 3/16, just enough for the second
    // pause. In the second row 5/16 are needed, which takes until frame 5.
    const struct
    {
        const char* name;
        std::vector<float> pauses; // before each of the pointer events
        std::vector<int> frames;   // the frame (from 1) in which each fires
    } cases[] = {
        {"5/16 then 3/16: the 1/16 left brings the second forward", {0.3125f, 0.1875f}, {3, 4}},
        {"5/16 then 5/16", {0.3125f, 0.3125f}, {3, 5}},
        {"nothing to wait", {0.0f, 0.0f}, {1, 2}},
        {"exactly one frame", {0.125f, 0.125f}, {1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string xml = "<replay>";
        for (float pause : c.pauses)
            xml += "<event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"" + std::to_string(pause) +
                   "\"/><event type=\"0\" mouse_x=\"1\" mouse_y=\"2\" sleep=\"0\"/>";
        std::ofstream(folder / "carry.xml") << xml << "</replay>";
        ASSERT_TRUE(replay.Load("carry.xml"));
        replay.StartReplay();
        seen.clear();
        std::vector<int> fired;
        // The limit of 12 frames turns a stalled replay into a failed comparison instead of an
        // endless loop.
        for (int frame = 1; frame <= 12 && fired.size() < c.frames.size(); ++frame)
        {
            // Every event added by this Update is noted with the current frame number, so two
            // events in one frame would show up as a repeated number.
            const size_t before = seen.size();
            replay.Update(0.125f);
            for (size_t i = before; i < seen.size(); ++i)
                fired.push_back(frame);
        }
        EXPECT_EQ(fired, c.frames);
        // Uses up the frame that ends the replay, so the next row loads into a helper that is no
        // longer playing.
        replay.Update(0.125f);
        EXPECT_FALSE(replay.IsReplaying());
    }

    // Two pauses in a row: the second is not taken in the frame that ended the first.
    std::ofstream(folder / "two.xml") << "<replay>"
                                         "<event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"0.1\"/>"
                                         "<event type=\"3\" mouse_x=\"0\" mouse_y=\"0\" sleep=\"1\"/>"
                                         "<event type=\"2\" mouse_x=\"5\" mouse_y=\"6\" sleep=\"0\"/>"
                                         "</replay>";
    ASSERT_TRUE(replay.Load("two.xml"));
    replay.StartReplay();
    seen.clear();
    int frames = 0;
    while (seen.empty() && frames < 20)
    {
        replay.Update(0.25f);
        ++frames;
    }
    // Frame 1 ends the first pause (0.15 left); frames 2 to 5 bring 1.15 to the second.
    EXPECT_EQ(frames, 5);
}

// What a saved recording plays back is what was recorded, right clicks included.
TEST_F(ReplayTest, SavedRecordingPlaysBackWithBothButtons)
{
    replay.StartRecording();
    const std::vector<SReplayEvent> input = {
        Pointer(SReplayEvent::KIND_MOVE, 10, 10), Pointer(SReplayEvent::KIND_DOWN, 10, 10, 0),
        Pointer(SReplayEvent::KIND_UP, 10, 10, 0), Pointer(SReplayEvent::KIND_MOVE, -30, 40),
        Pointer(SReplayEvent::KIND_DOWN, -30, 40, 2), Pointer(SReplayEvent::KIND_UP, -30, 40, 2),
    };
    for (const SReplayEvent& e : input)
    {
        // Puts a pause of 0.25 s before each of the six events, the same length as the playback
        // frames below.
        replay.Update(0.25f);
        if (e.kind == SReplayEvent::KIND_MOVE)
            replay.RecordMove(e.position);
        else if (e.kind == SReplayEvent::KIND_DOWN)
            replay.RecordDown(e.position, e.button);
        else
            replay.RecordUp(e.position, e.button);
    }
    replay.Save("round.xml");

    // A second helper plays the file, so nothing the first one still holds in memory can make the
    // test pass. It takes over the first one's callbacks, which makes its events land in the same
    // list.
    CReplayHelper player;
    player.SetFileSystem(&files);
    player.SetMoveCallback(replay.GetMoveCallback());
    player.SetDownCallback(replay.GetDownCallback());
    player.SetUpCallback(replay.GetUpCallback());
    ASSERT_TRUE(player.Load("round.xml"));
    player.StartReplay();
    // One event fires per frame, so six frames play everything and a seventh ends the replay. The
    // limit of 12 only matters if playback hangs.
    for (int i = 0; i < 12 && player.IsReplaying(); ++i)
        player.Update(0.25f);
    EXPECT_EQ(seen, input);
}

TEST_F(ReplayTest, DamagedReplayFileIsRefused)
{
    std::ofstream(folder / "bad.xml") << "<replay><event type=";
    // Well-formed XML with unusable values, in contrast to the truncated file above: Load accepts
    // it and deals with each event separately.
    std::ofstream(folder / "odd.xml") << "<replay><event type=\"9\"/><event type=\"2\" mouse_x=\"nan\" sleep=\"-4\"/></replay>";
    EXPECT_FALSE(replay.Load("missing.xml"));
    EXPECT_FALSE(replay.Load("bad.xml"));
    EXPECT_TRUE(replay.GetQueue().empty());
    EXPECT_TRUE(console.Contains("ERROR: Cannot load replay - bad.xml"));
    ASSERT_TRUE(replay.Load("odd.xml"));
    ASSERT_EQ(replay.GetQueue().size(), 1u); // the unknown type is skipped
    // The coordinate nan is read as 0, and so are the absent mouse_y and button.
    EXPECT_EQ(replay.GetQueue().front(), Pointer(SReplayEvent::KIND_DOWN, 0, 0, 0));
    EXPECT_TRUE(console.Contains("ERROR: Replay event of an unknown type 9 is skipped"));
}
