// The map of levels: the current level from the player's progress, the markers (open, disabled,
// their stars in the current game mode), the pointer, the clicks that move it or start a level,
// the bonus chapter's lock, the developer key S, and markers whose level is not there.
#include "FrontFixture.h"

#include "frontend/MusicPlaylist.h"
#include "frontend/scenes/MapMarker.h"
#include "frontend/scenes/SceneMap.h"
#include "level/GameScene.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

using namespace TVZ::tarvel::ui;

namespace
{
// Checks the map scenes by preparing a player, opening a scene and reading back its widgets. The
// tests set config and player progress first and open the map afterwards, so that the scene is
// built from that state. Clicks mostly go straight to a button's handler, past any hit test, and
// the outcome is read from the scenes manager, the curtain and the log of sound calls. Since
// closing the curtain takes time, checks that a level starts or that nothing happens run frames
// before they look at the current scene.
class MapTest : public FrontFixture
{
protected:
    // Open reports a wrong scene type with EXPECT, which does not stop the test, so this can
    // return null. Callers assert the pointer before using it.
    CSceneMap* OpenMap(bool bonus = false)
    {
        CSceneMap* map = Open<CSceneMap>(bonus ? "map_gv" : "map");
        world.Frames(0.02f);
        return map;
    }
    // Completes the levels 1 to n of a chapter with a star count in the current mode.
    void Complete(int n, int stars = 1, bool bonus = false)
    {
        // With n = 0 the loop does not run and the profile stays as it was. Levels above n are not
        // reset either, so progress from earlier calls in the same test remains.
        for (int level = 1; level <= n; ++level)
        {
            if (bonus)
                Player().SetLevelStarsGV(level, stars);
            else
                Player().SetLevelStars(level, stars);
        }
    }
    // The marker of a level (the scene's later children, its timed actions, may come before it).
    static CMapMarker* Marker(CSceneMap& map, int level)
    {
        // ADD_FAILURE records the failure but lets the test run on, so the null below reaches the
        // caller. Most callers dereference the result at once and must ask for a level the map
        // holds.
        for (CBaseWidget* child : map.GetChildren())
        {
            if (auto* marker = dynamic_cast<CMapMarker*>(child); marker && marker->GetLevel() == level)
                return marker;
        }
        ADD_FAILURE() << "no marker of level " << level;
        return nullptr;
    }
    static std::vector<CMapMarker*> Markers(CSceneMap& map)
    {
        // Keeps the order of the scene's children, which tests rely on when they pick a marker by
        // index instead of by level.
        std::vector<CMapMarker*> markers;
        for (CBaseWidget* child : map.GetChildren())
        {
            if (auto* marker = dynamic_cast<CMapMarker*>(child))
                markers.push_back(marker);
        }
        return markers;
    }
    // Which of the stars 0, 1, 2 of a marker show.
    static std::string StarsShown(CMapMarker& marker)
    {
        std::string shown;
        // Builds one character per star in tag order, '*' for visible and '.' for hidden, so a
        // marker with two stars gives "**.". A star widget that is absent also reads as '.'.
        for (int i = 0; i < CMapMarker::STAR_COUNT; ++i)
        {
            CBaseWidget* star = marker.GetStarsHolder()->GetChildByTag(i, false);
            shown += star && star->IsVisible() ? '*' : '.';
        }
        return shown;
    }
    static void Click(CMapMarker& marker)
    {
        // Calls the handler directly, so neither a lock nor a curtain lying over the marker can
        // catch this click. A failed ASSERT leaves only this helper, and the calling test
        // continues.
        CButtonWidget* button = marker.GetButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->m_ClickHandler);
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
    static void Press(CSceneMap& map, int tag)
    {
        // Like Click, this bypasses hit testing. The test of the locked chapter therefore sends
        // real mouse events through the scene instead.
        auto* button = dynamic_cast<CButtonWidget*>(map.GetChildByTag(tag, false));
        ASSERT_NE(button, nullptr) << tag;
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
};
} // namespace

TEST_F(MapTest, TheShippedMapsHoldTheirMarkersAtTheirLevelsPlaces)
{
    for (bool bonus : {false, true})
    {
        CSceneMap* map = OpenMap(bonus);
        ASSERT_NE(map, nullptr);
        const std::vector<CMapMarker*> markers = Markers(*map);
        ASSERT_EQ(markers.size(), bonus ? 15u : 45u);
        for (size_t i = 0; i < markers.size(); ++i)
        {
            // Markers are listed in level order, so index 0 must be level 1. The label check below
            // uses the same i + 1.
            EXPECT_EQ(markers[i]->GetLevel(), static_cast<int>(i) + 1);
            // The number moved under the holder of the numbers, drawn above every marker.
            ASSERT_NE(markers[i]->GetLabel(), nullptr);
            EXPECT_EQ(markers[i]->GetLabel()->GetParent(), map->GetChildByTag(CSceneMap::TAG_LABEL_HOLDER, true));
            EXPECT_EQ(markers[i]->GetLabel()->GetText(), std::to_wstring(i + 1));
        }
        EXPECT_NE(map->GetPointer(), nullptr);
        EXPECT_NE(map->GetCurtain(), nullptr);
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list of lines.
    EXPECT_FALSE(console.HasErrors()) << console.Lines().front();
}

TEST_F(MapTest, TheCurrentLevelFollowsTheProgress)
{
    // The order of the cases matters: one player serves all of them and nothing takes progress
    // back, so the new player has to come first. With all 45 levels done the current level stays
    // at 45 instead of moving to 46.
    struct Case
    {
        const char* what;
        int opened;
        bool survey;
        int current;
    } cases[] = {
        {"a new player", 0, false, 1},
        {"three levels done", 3, false, 4},
        {"the whole chapter done", 45, false, 45},
        {"the survey at level 10", 20, true, 9},
    };
    for (const Case& c : cases)
    {
        world.Config().SetBool("survey", c.survey);
        // Set in every case, also with the survey off. The cases reaching level 45 thus show that
        // the number alone holds nobody back; with the flag on, level 10 caps the current level at
        // 9.
        world.Config().SetInt("survey_level", 10);
        Complete(c.opened);
        CSceneMap* map = OpenMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetCurrentLevel(), c.current) << c.what;
        for (int level = 1; level <= 45; ++level)
        {
            CMapMarker* marker = Marker(*map, level);
            ASSERT_NE(marker, nullptr) << level;
            // The current level itself is open. With three levels done, 1 to 4 are enabled and 5
            // to 45 disabled.
            EXPECT_EQ(marker->IsDisabled(), level > c.current) << c.what << ", level " << level;
        }
        // The pointer stands on the current level's marker, at its offset from it.
        const CMapMarker* current = Marker(*map, c.current);
        EXPECT_EQ(map->GetPointer()->GetPosition(), current->GetPosition() + map->GetPointerOffset()) << c.what;
        EXPECT_EQ(map->GetPointer()->GetLayer(), current->GetLayer()) << c.what;
    }
}

// The flag over the next level to play was half hidden under the title's banner on the middle
// markers of the valley's top row: on every marker of both maps it stands clear of the banner.
TEST_F(MapTest, ThePointerOnEveryMarkerStandsClearOfTheTitleBanner)
{
    // Gives the upright box around a widget from its corners, so it holds for a rotated widget
    // too. Both ends start at corner 0 rather than at zero, which would wrongly pull the origin
    // into the box.
    const auto bounds = [](const CBaseWidget& widget) {
        TVZ::Vector low = widget.GetCorners()[0], high = low;
        for (const TVZ::Vector& corner : widget.GetCorners())
        {
            low = TVZ::Vector(std::min(low.x, corner.x), std::min(low.y, corner.y), 0.0f);
            high = TVZ::Vector(std::max(high.x, corner.x), std::max(high.y, corner.y), 0.0f);
        }
        return std::make_pair(low, high);
    };
    for (bool bonus : {false, true})
    {
        const int levels = bonus ? 15 : 45;
        // The bonus chapter opens once the valley's last level is reached.
        if (bonus)
            Complete(45);
        for (int current = 1; current <= levels; ++current)
        {
            // For current = 1 this completes nothing; each later round adds one level, which moves
            // the pointer on by one marker.
            Complete(current - 1, 1, bonus);
            CSceneMap* map = OpenMap(bonus);
            ASSERT_NE(map, nullptr);
            // Without this the banner check could pass while the pointer stood on some other
            // marker.
            ASSERT_EQ(map->GetCurrentLevel(), current) << bonus;
            const CBaseWidget* banner = map->GetChildByName("banner", false);
            ASSERT_NE(banner, nullptr);
            ASSERT_NE(map->GetPointer(), nullptr);
            const auto [bannerLow, bannerHigh] = bounds(*banner);
            const auto [pointerLow, pointerHigh] = bounds(*map->GetPointer());
            // A pointer without width could pass the test below without proving anything.
            ASSERT_LT(pointerLow.x, pointerHigh.x);
            // Two boxes are apart when one ends before the other begins on either axis, and
            // touching edges count as apart. Here y grows downwards, so the low y is a widget's
            // top and the high y its bottom.
            const bool apart = pointerHigh.x <= bannerLow.x || bannerHigh.x <= pointerLow.x || pointerHigh.y <= bannerLow.y ||
                               bannerHigh.y <= pointerLow.y;
            EXPECT_TRUE(apart) << (bonus ? "bonus " : "") << "level " << current << ": the pointer's top at " << pointerLow.y
                               << ", the banner's bottom at " << bannerHigh.y;
        }
    }
}

TEST_F(MapTest, MarkersShowTheStarsOfTheCurrentModeAndADisabledMarkerOnlyItsPicture)
{
    // Stars are stored per mode, so the mode has to be chosen before they are set. Results on
    // levels 1 and 2 make 3 the current level and 4 the first disabled one.
    Player().SetMode(GAME_MODE_MULTICLICK);
    Player().SetLevelStars(1, 3);
    Player().SetLevelStars(2, 2);
    CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(StarsShown(*Marker(*map, 1)), "***");
    EXPECT_EQ(StarsShown(*Marker(*map, 2)), "**.");
    // The current level has no result yet.
    EXPECT_EQ(StarsShown(*Marker(*map, 3)), "...");
    CMapMarker* closed = Marker(*map, 4);
    EXPECT_TRUE(closed->IsDisabled());
    EXPECT_FALSE(closed->GetLabel()->IsVisible());
    EXPECT_FALSE(closed->GetStarsHolder()->IsVisible());
    EXPECT_EQ(closed->GetButton()->GetState(), CButtonWidget::STATE_DISABLED);
    EXPECT_TRUE(Marker(*map, 3)->GetLabel()->IsVisible());

    // In another mode the same player has done nothing.
    Player().SetMode(GAME_MODE_NORMAL);
    // The map is opened again after the change of mode, so that its markers are set up from the
    // results of the new one.
    map = OpenMap();
    EXPECT_EQ(map->GetCurrentLevel(), 1);
    EXPECT_EQ(StarsShown(*Marker(*map, 1)), "...");
    EXPECT_TRUE(Marker(*map, 2)->IsDisabled());
}

TEST_F(MapTest, AFirstClickMovesThePointerASecondOneStartsTheLevel)
{
    Complete(2);
    CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCurrentLevel(), 3);
    world.Frames(0.5f); // the curtain is open
    // Drops the calls made while the map opened, so the counts below cover just the clicks.
    world.soundCalls.calls.clear();
    CMapMarker* first = Marker(*map, 1);
    // The current level is 3, so a click on marker 1 only selects it. The second click finds level
    // 1 already current and starts it.
    Click(*first);
    EXPECT_EQ(map->GetCurrentLevel(), 1);
    EXPECT_EQ(map->GetPointer()->GetPosition(), first->GetPosition() + map->GetPointerOffset());
    EXPECT_EQ(Calls("play map_play"), 0);
    world.Frames(0.5f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
    // After half a second, longer than the whole closing takes, the curtain is still clear: the
    // first click queued nothing.
    EXPECT_EQ(map->GetCurtain()->GetColor().GetA(), 0u);

    Click(*first);
    EXPECT_EQ(Calls("play map_play"), 1);
    EXPECT_EQ(map->GetSelectedLevel(), 1);
    // The curtain closes first (0.3 s, then 0.1 s).
    world.Frames(0.2f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
    EXPECT_GT(map->GetCurtain()->GetColor().GetA(), 0u);
    // About 0.2 s of the closing is left, well inside the limit of 1 s. From here on the old map
    // pointer may only be compared, not dereferenced, since its scene has been left.
    ASSERT_TRUE(world.FramesUntil([&] { return Scenes().GetCurrentScene() != map; }, 1.0f));
    auto* game = dynamic_cast<IGameScene*>(Scenes().GetCurrentScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game, g_GameScene);
    EXPECT_EQ(game->GetLevel(), 1);
    EXPECT_FALSE(game->IsGVMode());
}

TEST_F(MapTest, ThePlayButtonStartsTheCurrentLevelOfTheChapter)
{
    // Opens the bonus chapter, which has its own results. None are set there, so its current level
    // is 1 although the main chapter is finished.
    Complete(45);
    CSceneMap* map = OpenMap(true);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsBonusChapter());
    EXPECT_EQ(map->GetCurrentLevel(), 1);
    // One press is enough, because the button starts the current level without a selecting click
    // first.
    Press(*map, CSceneMap::TAG_PLAY);
    EXPECT_EQ(Calls("play map_play"), 1);
    ASSERT_TRUE(world.FramesUntil([&] { return Scenes().GetCurrentScene() != map; }, 1.0f));
    auto* game = dynamic_cast<IGameScene*>(Scenes().GetCurrentScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetLevel(), 1);
    EXPECT_TRUE(game->IsGVMode());
}

TEST_F(MapTest, AMarkerWhoseLevelIsNotThereStaysOnTheMap)
{
    world.UseOwnLevels();
    // Of the test's own levels only level 1 gets a path file. Completing level 1 then makes the
    // current level one that has no data.
    world.WriteData("xml/levels/1/path.xml", "<points/>");
    Complete(1);
    CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCurrentLevel(), 2);
    world.soundCalls.calls.clear();
    Press(*map, CSceneMap::TAG_PLAY);
    // Marker 2 is already current, so this single click asks for a start just as the play button
    // does. Both ways have to be refused.
    Click(*Marker(*map, 2));
    EXPECT_TRUE(console.Contains("ERROR: There is no level 2 of the main chapter (no xml/levels/2/path.xml): the map stays"));
    EXPECT_EQ(Calls("play map_play"), 0);
    world.Frames(1.0f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
    EXPECT_EQ(map->GetCurtain()->GetColor().GetA(), 0u);
    // The refusal must come before the curtain is set in motion; a curtain left catching touches
    // would block the map for good.
    EXPECT_FALSE(map->GetCurtain()->GetCatchTouch());
}

TEST_F(MapTest, TheLockedBonusChapterSwallowsPointerEventsAndLetsKeysPass)
{
    Complete(44); // the main chapter's last level is not reached
    // Needed for the key S at the end of this test, and set before the map is opened.
    world.Config().SetBool("cheats", true);
    CSceneMap* map = OpenMap(true);
    ASSERT_NE(map, nullptr);
    // A locked chapter has current level 0, and as every level is above 0, all its markers are
    // disabled.
    EXPECT_EQ(map->GetCurrentLevel(), 0);
    for (CMapMarker* marker : Markers(*map))
        EXPECT_TRUE(marker->IsDisabled()) << marker->GetLevel();
    CBaseWidget* lock = map->GetChildByTag(CSceneMap::TAG_LOCK, true);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->IsVisible());
    EXPECT_TRUE(lock->GetCatchTouch());
    // Walks the event types by number, which relies on the two key events coming first in the enum
    // and the pointer events following up to BW_LEAVE. A type added between them falls under the
    // same expectation.
    for (int type = BW_KEY_DOWN; type <= BW_LEAVE; ++type)
    {
        const ReturnCodes expected = type <= BW_KEY_UP ? RC_CONTINUE : RC_CONSUMED;
        EXPECT_EQ(lock->CallListener(static_cast<CBaseWidget_EventType>(type), CBaseWidget_EventData()), expected)
            << type;
    }
    // A click where the play button is goes no further than the lock.
    world.Frames(0.5f);
    CBaseWidget* play = map->GetChildByTag(CSceneMap::TAG_PLAY, false);
    const TVZ::Vector at = play->GetWorldTransform().position;
    // Sent to the scene at the play button's place, so the lock meets the event before the button
    // does. Press would call the button's handler and miss the lock.
    EXPECT_EQ(map->OnMouseDown(at, 0), RC_CONSUMED);
    EXPECT_EQ(map->OnMouseUp(at, 0), RC_CONSUMED);
    world.Frames(1.0f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
    EXPECT_EQ(Calls("play map_play"), 0);

    // The key S reaches the scene under the lock, and opens every marker and the chapter.
    map->OnKeyUp(CSceneMap::KEY_CHEAT_STARS);
    for (CMapMarker* marker : Markers(*map))
    {
        EXPECT_FALSE(marker->IsDisabled()) << marker->GetLevel();
        EXPECT_EQ(StarsShown(*marker), "***") << marker->GetLevel();
    }
    EXPECT_FALSE(lock->IsVisible());
    EXPECT_FALSE(lock->GetCatchTouch());
    for (int tag : {CSceneMap::TAG_LOCK_TEXT_A, CSceneMap::TAG_LOCK_TEXT_B})
        EXPECT_FALSE(map->GetChildByTag(tag, true)->IsVisible()) << tag;
    // The profile is not changed.
    EXPECT_EQ(Player().GetLevelStarsGV(1), -1);
}

TEST_F(MapTest, TheOpenBonusChapterHidesItsLock)
{
    Player().SetMode(GAME_MODE_NORMAL);
    Complete(45);
    // The last level reached in another mode opens the chapter in this one too.
    Player().SetMode(GAME_MODE_RELAXED);
    // Written in the relaxed mode, while the main chapter was finished in the normal one. Four
    // bonus results make level 5 current and 6 the first disabled marker.
    Complete(4, 2, true);
    CSceneMap* map = OpenMap(true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCurrentLevel(), 5);
    for (int tag : {CSceneMap::TAG_LOCK, CSceneMap::TAG_LOCK_TEXT_A, CSceneMap::TAG_LOCK_TEXT_B})
        EXPECT_FALSE(map->GetChildByTag(tag, true)->IsVisible()) << tag;
    EXPECT_EQ(StarsShown(*Marker(*map, 4)), "**.");
    EXPECT_FALSE(Marker(*map, 5)->IsDisabled());
    EXPECT_TRUE(Marker(*map, 6)->IsDisabled());
}

TEST_F(MapTest, TheKeySOpensEveryMarkerOnlyWithTheDeveloperKeys)
{
    for (bool cheats : {false, true})
    {
        world.Config().SetBool("cheats", cheats);
        CSceneMap* map = OpenMap();
        ASSERT_NE(map, nullptr);
        map->OnKeyDown(CSceneMap::KEY_CHEAT_STARS); // only the release acts
        EXPECT_TRUE(Marker(*map, 2)->IsDisabled());
        map->OnKeyUp(CSceneMap::KEY_CHEAT_STARS);
        for (CMapMarker* marker : Markers(*map))
        {
            // Without the developer keys a new player has just level 1 open, and it shows no
            // stars. With them every marker is open with three.
            const bool closed = !cheats && marker->GetLevel() > 1;
            EXPECT_EQ(marker->IsDisabled(), closed) << marker->GetLevel();
            EXPECT_EQ(marker->GetStarsHolder()->IsVisible(), !closed) << marker->GetLevel();
            if (!closed)
            {
                EXPECT_EQ(StarsShown(*marker), cheats ? "***" : "...") << marker->GetLevel();
            }
        }
        EXPECT_EQ(Player().GetLevelStars(1), -1);
        EXPECT_EQ(Player().GetLastOpenedLevel(), 0);
    }
}

TEST_F(MapTest, TheMapPlaysTheMusicAndKeepsItGoing)
{
    // Pretends the title music is still running, so that the map has something to stop.
    world.soundCalls.playing.push_back("title");
    CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const CMusicPlaylist& music = CMusicPlaylist::GetInstance();
    ASSERT_EQ(music.GetTracks(), (std::vector<std::string>{"music_1", "music_2", "music_3"}));
    EXPECT_EQ(Calls("stop title"), 1);
    ASSERT_TRUE(music.IsPlaying());
    // The first track is drawn at random, so the test reads which one it was instead of expecting
    // a fixed name.
    const std::string first = music.GetTracks()[static_cast<size_t>(music.GetCurrent())];
    EXPECT_EQ(Calls("play " + first), 1);
    // While it plays nothing changes; once it has ended the draw step starts another track.
    map->Draw();
    EXPECT_EQ(world.soundCalls.calls.back(), "play " + first);
    world.soundCalls.Stop(first);
    map->Draw();
    const std::string second = music.GetTracks()[static_cast<size_t>(music.GetCurrent())];
    // The draw after a track's end leaves that track out, so with three tracks the new one is one
    // of the other two.
    EXPECT_NE(second, first);
    EXPECT_EQ(world.soundCalls.calls.back(), "play " + second);
}

TEST_F(MapTest, AMarkerReadsItsAttributes)
{
    world.Frames(0.02f);
    struct Case
    {
        const char* text;
        int level;
        // The level is the number read from the text, hexadecimal included, while the label keeps
        // the text as written: "0x0A" is level 10 and still shows "0x0A".
        const wchar_t* label;
    } cases[] = {{"12", 12, L"12"}, {"0x0A", 10, L"0x0A"}};
    for (const Case& c : cases)
    {
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("object");
        node.append_attribute("text") = c.text;
        node.append_attribute("texture") = "images/map/marker";
        node.append_attribute("font") = "sans_20";
        node.append_attribute("font_color") = "#FF102030";
        node.append_attribute("font_scale") = "0.5";
        node.append_attribute("stars_xml") = "xml/screens/map/stars.xml";
        node.append_attribute("_layer") = "7";
        auto* marker = TVZ::tarvel::Create<CMapMarker>();
        marker->LoadFromXml(node);
        EXPECT_EQ(marker->GetLevel(), c.level) << c.text;
        EXPECT_EQ(marker->GetLabel()->GetText(), c.label) << c.text;
        EXPECT_EQ(marker->GetLabel()->GetFontName(), "sans_20");
        EXPECT_EQ(marker->GetLabel()->GetOwnColor(), TVZ::Color(0xFF, 0x10, 0x20, 0x30));
        // The single number of font_scale applies to all three axes.
        EXPECT_EQ(marker->GetLabel()->GetScale(), TVZ::Vector(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(marker->GetMarkerLayer(), 7);
        EXPECT_TRUE(marker->GetButton()->GetUseAlpha());
        marker->SetStars(1);
        EXPECT_EQ(StarsShown(*marker), "*..");
        // Going down from one star to none checks that SetStars also hides stars shown before.
        marker->SetStars(0);
        EXPECT_EQ(StarsShown(*marker), "...");
        // The marker was made without a parent scene, so the test has to destroy it itself.
        marker->Destroy();
    }
}

TEST_F(MapTest, AMarkerWithoutALevelIsReportedAndStays)
{
    world.UseOwnLevels();
    // A map with two markers, the second without a text, and with no widget tagged 300 or 400.
    // Each gap must give its own error while the scene still opens.
    world.WriteData("xml/screens/map/map.xml",
                    "<map><object type='image' name='background'/>"
                    "<object type='map_marker' tag='100' text='1' texture='images/map/marker'/>"
                    "<object type='map_marker' tag='100' texture='images/map/marker'/>"
                    "<object type='image' tag='500' y='-40'/>"
                    "<object type='image' tag='200'/></map>");
    CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The message counts markers from 1, so this is the one at index 1 below.
    EXPECT_TRUE(console.Contains("ERROR: Map scene, the marker at 2 has no level (its \"text\")"));
    EXPECT_TRUE(console.Contains("ERROR: Map scene, the button (tag 400) can't find"));
    EXPECT_TRUE(console.Contains("ERROR: Map scene, the number holder (tag 300) can't find: the numbers stay on their markers"));
    ASSERT_EQ(Markers(*map).size(), 2u);
    EXPECT_EQ(Markers(*map)[1]->GetParent(), map);
    // Its click (level 0) starts nothing.
    Click(*Markers(*map)[1]);
    // Clicked twice because on an ordinary marker the first click only selects. The second is the
    // one that could start a level.
    Click(*Markers(*map)[1]);
    world.Frames(1.0f);
    EXPECT_EQ(Scenes().GetCurrentScene(), map);
}
