// The in-game music: the list file, the random draw that never repeats the track just ended, the
// keep-alive step, stopping, and lists too short to draw from.
#include "FrontFixture.h"

#include "core/Random.h"
#include "frontend/MusicPlaylist.h"

namespace
{
// Exercises playlists of the test's own, separate from the one the game shares, so each test
// starts with nothing drawn. A list is written to a file and read back, then PlayNext and
// KeepPlaying are called by hand in place of the frames. The list of playing sounds stands for the
// sound system: clearing it means that the track has ended, and the next KeepPlaying has to react.
class MusicPlaylistTest : public FrontFixture
{
protected:
    MusicPlaylistTest()
    {
        world.UseOwnLevels();
        for (const char* track : {"a", "b", "c", "only"})
            world.soundCalls.Allow(track);
    }

    // A playlist of its own read from a list file of the test.
    CMusicPlaylist Read(const std::string& document)
    {
        // Each call overwrites the same file. A playlist read earlier keeps its tracks, since they
        // were loaded before.
        world.WriteData("xml/test_music.xml", document);
        CMusicPlaylist playlist;
        playlist.LoadList("xml/test_music.xml");
        return playlist;
    }
    // Returned by reference, because tests add and remove entries to start and end tracks behind
    // the playlist's back.
    std::vector<std::string>& Playing() { return world.soundCalls.playing; }
};
} // namespace

TEST_F(MusicPlaylistTest, TheListTakesTheRootsFirstChildAndTheObjectsAfterIt)
{
    const CMusicPlaylist playlist = Read("<music><track name='first'/><object name='a'/><other name='skipped'/>"
                                         "<object/><object name='b'/></music>");
    // The first child counts whatever its element is called; after it only "object" elements do,
    // so "other" is dropped. An object without a name still takes a place, which makes four
    // entries.
    EXPECT_EQ(playlist.GetTracks(), (std::vector<std::string>{"first", "a", "", "b"}));
    EXPECT_EQ(playlist.GetCount(), 4);
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(MusicPlaylistTest, TheShippedListNamesMusicOfTheSoundList)
{
    world.Config().SetString(CMusicPlaylist::LIST_KEY, "xml/config/music.xml");
    CMusicPlaylist playlist;
    playlist.Init();
    ASSERT_EQ(playlist.GetCount(), 3);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const std::string& track : playlist.GetTracks())
        EXPECT_EQ(track.rfind("music_", 0), 0u) << track;
}

TEST_F(MusicPlaylistTest, TheNextTrackIsNeverTheOneThatJustEnded)
{
    // Two tracks are the tightest case: with the ended one left out a single choice remains, so
    // they must alternate.
    for (const char* list : {"<m><object name='a'/><object name='b'/></m>",
                             "<m><object name='a'/><object name='b'/><object name='c'/></m>"})
    {
        CMusicPlaylist playlist = Read(list);
        // A fixed seed makes the 300 rounds draw the same sequence on every run.
        TVZ::SRand(7);
        // -1 leaves no track out of the draw.
        playlist.PlayNext(-1);
        std::vector<int> drawn(playlist.GetTracks().size(), 0);
        for (int round = 0; round < 300; ++round)
        {
            // Read before KeepPlaying, which replaces the current index.
            const int ended = playlist.GetCurrent();
            ASSERT_GE(ended, 0);
            Playing().clear(); // the track has ended
            playlist.KeepPlaying();
            ASSERT_NE(playlist.GetCurrent(), ended) << list << ", round " << round;
            ++drawn[static_cast<size_t>(playlist.GetCurrent())];
            EXPECT_EQ(world.soundCalls.calls.back(), "play " + playlist.GetTracks()[static_cast<size_t>(playlist.GetCurrent())]);
        }
        // Every track comes up.
        for (int count : drawn)
            EXPECT_GT(count, 0) << list;
    }
}

TEST_F(MusicPlaylistTest, ARunningTrackIsKeptAndAnEndedOneMayComeAgain)
{
    CMusicPlaylist playlist = Read("<m><object name='a'/><object name='b'/></m>");
    playlist.PlayNext(-1);
    const int first = playlist.GetCurrent();
    const size_t calls = world.soundCalls.calls.size();
    // Neither call may draw or play anything while the track runs, so both the index and the
    // number of sound calls stay.
    playlist.PlayNext(-1);
    playlist.KeepPlaying();
    EXPECT_EQ(playlist.GetCurrent(), first);
    EXPECT_EQ(world.soundCalls.calls.size(), calls);
    // Once it has ended, any track may be drawn, the same one too.
    bool again = false;
    for (int round = 0; round < 50 && !again; ++round)
    {
        const int before = playlist.GetCurrent();
        Playing().clear();
        // PlayNext(-1) is used here because KeepPlaying would leave the ended track out, and with
        // two tracks it could never come again.
        playlist.PlayNext(-1);
        again = playlist.GetCurrent() == before;
    }
    EXPECT_TRUE(again);
}

TEST_F(MusicPlaylistTest, StoppingEndsEveryTrackThatPlays)
{
    CMusicPlaylist playlist = Read("<m><object name='a'/><object name='b'/><object name='c'/></m>");
    playlist.PlayNext(-1);
    Playing().push_back("c"); // started elsewhere, still a track of the list
    const std::string current = playlist.GetTracks()[static_cast<size_t>(playlist.GetCurrent())];
    // Leaves only the stops made by StopAll in the log to be counted.
    world.soundCalls.calls.clear();
    playlist.StopAll();
    EXPECT_FALSE(playlist.IsPlaying());
    EXPECT_EQ(playlist.GetCurrent(), -1);
    EXPECT_EQ(Calls("stop " + current), 1);
    EXPECT_EQ(Calls("stop c"), 1);
    EXPECT_TRUE(Playing().empty());
    // Stopped, nothing starts by itself; a new start draws again.
    playlist.KeepPlaying();
    EXPECT_EQ(playlist.GetCurrent(), -1);
    playlist.PlayNext(-1);
    EXPECT_TRUE(playlist.IsPlaying());
    // Stopping clears the current track but keeps the list, so no reload is needed to start again.
    EXPECT_EQ(playlist.GetCount(), 3);
}

TEST_F(MusicPlaylistTest, ATrackNobodyKnowsIsDrawnAgainAtTheNextFrame)
{
    CMusicPlaylist playlist = Read("<m><object/><object name='b'/></m>");
    TVZ::SRand(1);
    for (int round = 0; round < 20; ++round)
    {
        playlist.KeepPlaying();
        // Only the first round gets here without a current track, as KeepPlaying does not start a
        // stopped playlist. If track 1 is drawn first, it is ended below and the next KeepPlaying
        // must take track 0.
        if (playlist.GetCurrent() < 0)
            playlist.PlayNext(-1);
        if (playlist.GetCurrent() == 0)
        {
            // The empty name plays nothing, so it does not play at the next frame.
            Playing().erase(std::remove(Playing().begin(), Playing().end(), ""), Playing().end());
            playlist.KeepPlaying();
            EXPECT_EQ(playlist.GetCurrent(), 1);
            return;
        }
        Playing().clear();
    }
    // Reached only if no round drew track 0, since the branch above returns.
    ADD_FAILURE() << "the unnamed track was never drawn";
}

TEST_F(MusicPlaylistTest, ListsTooShortToDrawFromEndNoLoop)
{
    // One track: it follows itself.
    CMusicPlaylist single = Read("<m><object name='only'/></m>");
    single.PlayNext(-1);
    EXPECT_EQ(single.GetCurrent(), 0);
    Playing().clear();
    single.KeepPlaying();
    EXPECT_EQ(single.GetCurrent(), 0);
    // One play from PlayNext and one from KeepPlaying: with a single track, leaving out the ended
    // one would leave nothing to draw.
    EXPECT_EQ(Calls("play only"), 2);
    // No track at all: nothing plays and nothing is divided by zero.
    CMusicPlaylist empty;
    empty.PlayNext(-1);
    // An index beyond the empty list must be harmless too.
    empty.PlayNext(3);
    empty.KeepPlaying();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(empty.GetCurrent(), -1);
}

TEST_F(MusicPlaylistTest, ADamagedEmptyOrMissingListGivesAnError)
{
    // The document breaks off inside an attribute, so it cannot be parsed whole.
    Read("<music><object name='a'/><object name='b");
    EXPECT_TRUE(console.HasErrors());

    // Cleared between the parts, so that an earlier error cannot satisfy a later check.
    console.Clear();
    CMusicPlaylist empty = Read("<music/>");
    EXPECT_TRUE(empty.GetTracks().empty());
    EXPECT_TRUE(console.Contains("ERROR: The music list xml/test_music.xml names no tracks: no music plays in the game"));
    empty.PlayNext(-1);
    EXPECT_FALSE(empty.IsPlaying());

    console.Clear();
    CMusicPlaylist missing;
    missing.LoadList("xml/no_such_music.xml");
    EXPECT_TRUE(missing.GetTracks().empty());
    EXPECT_TRUE(console.HasErrors());
}
