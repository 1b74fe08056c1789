// The timed bonuses: the bonus file read into groups (and what a bad file loses), the markers'
// states and their timing on the shipped bonus panel (charging, ready, working, the charge spent
// on another bonus), the timer stop, the relaxed mode, the trophies of bonuses taken and the
// information panel's texts.
#include "SceneFixture.h"

#include "particles/EmmiterWidget.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace TVZ::tarvel::ui;
using Bonus = CGameBonusManager;

namespace
{
pugi::xml_document Document(const std::string& text)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str()));
    return document;
}

const char* const KINDS = "<config><bonus effect='1.5' work='10'/><bonus effect='2' work='8'/><bonus effect='1' work='6'/></config>";

TEST(BonusFile, GroupsTakeTheirKindsEffectAndWork)
{
    ConsoleCapture console;
    Bonus bonuses;
    bonuses.LoadConfig(Document(std::string("<bonuses_file>") + KINDS +
                                "<bonuses>"
                                "<bonus_group time='60' count='2' radius='0.1'>"
                                "<bonus id='1' percent='0.3'/><bonus id='2'/><bonus id='0' percent='0.9'/><bonus id='0'/>"
                                "</bonus_group>"
                                "<bonus_group count='0'/>"
                                "</bonuses></bonuses_file>"));
    ASSERT_EQ(bonuses.GetGroups().size(), 2u);
    const Bonus::SBonusGroup& first = bonuses.GetGroups()[0];
    EXPECT_FLOAT_EQ(first.time, 60.0f);
    EXPECT_FLOAT_EQ(first.radius, 0.1f);
    // The elements beyond the count are left out; a missing attribute reads as 0.
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[0].id, 1);
    EXPECT_FLOAT_EQ(first.entries[0].percent, 0.3f);
    EXPECT_FLOAT_EQ(first.entries[0].effect, 2.0f);
    EXPECT_FLOAT_EQ(first.entries[0].work, 8.0f);
    EXPECT_EQ(first.entries[1].id, 2);
    EXPECT_FLOAT_EQ(first.entries[1].percent, 0.0f);
    EXPECT_FLOAT_EQ(first.entries[1].work, 6.0f);
    EXPECT_TRUE(bonuses.GetGroups()[1].entries.empty());
    EXPECT_FLOAT_EQ(bonuses.GetGroups()[1].time, 0.0f);
    EXPECT_FALSE(console.HasErrors());
}

TEST(BonusFile, BadGroupsAreReportedAndKeepOnlyUsableBonuses)
{
    const struct
    {
        const char* group;
        size_t entries;
    } cases[] = {
        // More entries asked for than the group has elements.
        {"<bonus_group time='60' count='3' radius='0.1'><bonus id='0' percent='0.2'/><bonus id='1' percent='0.5'/></bonus_group>", 2},
        // A kind outside the three, and one the config part does not have.
        {"<bonus_group time='60' count='2'><bonus id='3' percent='0.2'/><bonus id='1' percent='0.5'/></bonus_group>", 1},
        {"<bonus_group time='60' count='1'><bonus id='-1' percent='0.2'/></bonus_group>", 0},
        // Negative and huge counts.
        {"<bonus_group time='60' count='-4'><bonus id='0' percent='0.2'/></bonus_group>", 0},
        {"<bonus_group time='60' count='2000000000'><bonus id='0' percent='0.2'/><bonus id='2' percent='0.7'/></bonus_group>", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        ConsoleCapture console;
        Bonus bonuses;
        bonuses.LoadConfig(Document(std::string("<bonuses_file>") + KINDS + "<bonuses>" + c.group + "</bonuses></bonuses_file>"));
        ASSERT_EQ(bonuses.GetGroups().size(), 1u);
        EXPECT_EQ(bonuses.GetGroups()[0].entries.size(), c.entries);
        for (const Bonus::SBonusEntry& entry : bonuses.GetGroups()[0].entries)
            EXPECT_TRUE(entry.id >= 0 && entry.id < Bonus::KINDS);
        EXPECT_TRUE(console.HasErrors());
    }
    // Kind 2 named while the config part holds only two kinds.
    ConsoleCapture console;
    Bonus bonuses;
    bonuses.LoadConfig(Document("<bonuses_file><config><bonus effect='1' work='1'/><bonus effect='1' work='1'/></config>"
                                "<bonuses><bonus_group time='9' count='1'><bonus id='2' percent='0.5'/></bonus_group></bonuses>"
                                "</bonuses_file>"));
    EXPECT_TRUE(bonuses.GetGroups()[0].entries.empty());
    EXPECT_TRUE(console.HasErrors());
}

// Level 3 of the fixture plays the bonus group of its balance record, from the test's own file:
// group 0 walks at 0.3 and works at 0.5 (radius 0.1, a full charge in 60 s), group 1 is empty,
// group 2 has a time of 0, group 3 stops the timer at 0.6 with radius 0, group 4 holds all three.
class BonusesTest : public SceneFixture
{
protected:
    BonusesTest()
    {
        world.WriteData(Bonus::CONFIG_FILE,
                        std::string("<bonuses_file>") + KINDS +
                            "<bonuses>"
                            "<bonus_group time='60' count='2' radius='0.1'><bonus id='0' percent='0.3'/><bonus id='1' percent='0.5'/></bonus_group>"
                            "<bonus_group time='60' count='0' radius='0.1'/>"
                            "<bonus_group time='0' count='1' radius='0.1'><bonus id='0' percent='0.3'/></bonus_group>"
                            "<bonus_group time='60' count='1' radius='0'><bonus id='2' percent='0.6'/></bonus_group>"
                            "<bonus_group time='60' count='3' radius='0.05'><bonus id='0' percent='0.2'/><bonus id='1' percent='0.4'/><bonus id='2' percent='0.6'/></bonus_group>"
                            "</bonuses></bonuses_file>");
        ReadBonuses();
    }
    ~BonusesTest() override
    {
        // The shipped groups for the tests after this one.
        pugi::xml_document shipped;
        EXPECT_TRUE(shipped.load_file((std::string(TVZ_TEST_DATA_DIR) + "/" + Bonus::CONFIG_FILE).c_str()));
        Bonus::GetInstance().ClearGroups();
        Bonus::GetInstance().LoadConfig(shipped);
    }
    void ReadBonuses()
    {
        world.App().m_ResourceManager.UnloadUnused();
        Bonus::GetInstance().ClearGroups();
        Bonus::GetInstance().LoadConfig();
    }
    // Level 3 with a bonus group, started by the player.
    Bonus& Play(int group)
    {
        world.WriteData("xml/config/ballance.xml",
                        "<levels><level id='3' time='70' bonus_type='" + std::to_string(group) +
                            "' skin='night' start_resources='0,4,0,0,0'/></levels><houses><house levels='1' level_0='1'/></houses>");
        ReadTables();
        scene = &Open(3);
        Begin(*scene);
        return *scene->GetBonusManager();
    }
    // The charge set, then one update without time.
    static void ChargeTo(Bonus& bonuses, float seconds)
    {
        bonuses.SetCharge(seconds);
        bonuses.Update(0.0f);
    }
    static void Click(Bonus::SBonusMarker& marker, CButtonWidget_EventType event = ButtonEvent_Clicked)
    {
        CButtonWidget* button = marker.button.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->m_ClickHandler);
        button->m_ClickHandler(button, event);
    }
    int Count(const char* sound) const { return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), sound)); }
    STrophyProgress& Trophy(const char* id) { return world.Player().GetTrophies()[id]; }

    CSceneDuskhollow* scene = nullptr;
};

TEST_F(BonusesTest, TheMarkersAreBoundToTheBonusPanel)
{
    Bonus& bonuses = Play(0);
    CBaseWidget* panel = scene->GetLayout().FindPart(CSceneDuskhollow::TAG_BONUS_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bonuses.GetBar(), nullptr);
    EXPECT_TRUE(bonuses.GetBar()->IsVisible());
    // The first click was a moment ago: the bar shows the charge since then.
    EXPECT_GT(bonuses.GetCharge(), 0.0f);
    EXPECT_FLOAT_EQ(bonuses.GetBar()->GetPercent(), bonuses.GetCharge() / 60.0f);
    const float width = bonuses.GetBar()->GetSize().x;
    EXPECT_EQ(panel->GetSize(), bonuses.GetBar()->GetSize());
    for (int kind = 0; kind < Bonus::KINDS; ++kind)
    {
        SCOPED_TRACE(kind);
        Bonus::SBonusMarker& marker = *bonuses.GetMarker(kind);
        EXPECT_EQ(marker.index, kind);
        ASSERT_NE(marker.button.Get(), nullptr);
        EXPECT_EQ(marker.button.Get()->GetParent(), panel);
        EXPECT_NE(marker.fill.Get(), nullptr);
        EXPECT_NE(marker.readyLook.Get(), nullptr);
        EXPECT_NE(marker.idleLook.Get(), nullptr);
        EXPECT_NE(marker.sparkle.Get(), nullptr);
        ASSERT_NE(marker.infoArea.Get(), nullptr);
        // Kinds 0 and 1 sit at their places on the bar; kind 2 is not offered.
        const bool offered = kind < 2;
        EXPECT_EQ(marker.state, offered ? Bonus::STATE_CHARGING : Bonus::STATE_OFF);
        EXPECT_EQ(marker.button.Get()->IsVisible(), offered);
        EXPECT_TRUE(marker.button.Get()->IsDisabled());
        EXPECT_EQ(marker.infoArea.Get()->IsDisabled(), !offered);
        if (offered)
        {
            EXPECT_NEAR(marker.button.Get()->GetPosition().x, width * (kind == 0 ? 0.3f : 0.5f), 0.01f);
            EXPECT_NEAR(marker.infoArea.Get()->GetPosition().x, marker.button.Get()->GetPosition().x, 0.01f);
            EXPECT_FLOAT_EQ(marker.radius, 0.1f);
            EXPECT_FLOAT_EQ(marker.effect, kind == 0 ? 1.5f : 2.0f);
        }
    }
}

TEST_F(BonusesTest, ABonusChargesTurnsReadyWorksAndChargesAgain)
{
    Bonus& bonuses = Play(0);
    Bonus::SBonusMarker& walk = *bonuses.GetMarker(Bonus::KIND_WALK);
    CImageWidget* fill = walk.fill.Get();
    ASSERT_NE(fill, nullptr);
    // Percent 0.3, radius 0.1 of 60 s: the window runs from 12 s to 24 s.
    const struct
    {
        float charge, gauge;
    } charging[] = {{6.0f, 0.0f}, {12.0f, 0.0f}, {15.0f, 0.25f}, {18.0f, 0.5f}, {23.9f, 0.9917f}};
    for (const auto& c : charging)
    {
        ChargeTo(bonuses, c.charge);
        EXPECT_EQ(walk.state, Bonus::STATE_CHARGING) << c.charge;
        EXPECT_NEAR(fill->GetCropY(), c.gauge, 0.001f) << c.charge;
        EXPECT_FLOAT_EQ(fill->GetCropX(), 1.0f);
        EXPECT_TRUE(walk.button.Get()->IsDisabled());
        EXPECT_FALSE(walk.readyLook.Get()->IsVisible());
    }
    EXPECT_NEAR(bonuses.GetBar()->GetPercent(), 23.9f / 60.0f, 0.0001f);
    EXPECT_EQ(Count(Bonus::READY_SOUND), 0);

    ChargeTo(bonuses, 24.6f);
    EXPECT_EQ(walk.state, Bonus::STATE_READY);
    EXPECT_FALSE(fill->IsVisible());
    EXPECT_FALSE(walk.button.Get()->IsDisabled());
    EXPECT_TRUE(walk.button.Get()->GetCatchTouch());
    EXPECT_TRUE(walk.readyLook.Get()->IsVisible());
    EXPECT_FALSE(walk.idleLook.Get()->IsVisible());
    EXPECT_FALSE(walk.sparkle.Get()->IsStopped());
    EXPECT_FLOAT_EQ(walk.sparkle.Get()->GetPlayTime(), Bonus::READY_SPARKLE_TIME);
    EXPECT_EQ(Count(Bonus::READY_SOUND), 1);
    EXPECT_FLOAT_EQ(bonuses.GetWorkingEffect(Bonus::KIND_WALK), 1.0f);

    // A click on the disabled-looking button of another marker, and the disabled event, change nothing.
    Click(*bonuses.GetMarker(Bonus::KIND_WORK));
    Click(walk, ButtonEvent_ClickedDisabled);
    EXPECT_EQ(walk.state, Bonus::STATE_READY);
    EXPECT_EQ(bonuses.GetMarker(Bonus::KIND_WORK)->state, Bonus::STATE_CHARGING);

    // Taking it spends (0.1 + 0.3) x 60 s of charge; it works for its 10 s.
    Click(walk);
    EXPECT_EQ(walk.state, Bonus::STATE_WORKING);
    EXPECT_NEAR(bonuses.GetCharge(), 0.6f, 0.001f);
    EXPECT_FALSE(walk.button.Get()->GetCatchTouch());
    EXPECT_FLOAT_EQ(walk.sparkle.Get()->GetPlayTime(), 0.0f);
    EXPECT_EQ(Count(Bonus::READY_SOUND), 2);
    EXPECT_TRUE(bonuses.IsWorking(Bonus::KIND_WALK));
    EXPECT_FLOAT_EQ(bonuses.GetWorkingEffect(Bonus::KIND_WALK), 1.5f);
    EXPECT_FLOAT_EQ(bonuses.GetWorkingEffect(Bonus::KIND_WORK), 1.0f);
    EXPECT_TRUE(bonuses.IsKindUsed(Bonus::KIND_WALK));
    bonuses.Update(9.9f);
    EXPECT_EQ(walk.state, Bonus::STATE_WORKING);
    EXPECT_NEAR(bonuses.GetCharge(), 10.5f, 0.001f); // the bar charges on meanwhile
    bonuses.Update(0.2f);
    EXPECT_EQ(walk.state, Bonus::STATE_CHARGING);
    EXPECT_FLOAT_EQ(walk.workingTime, 0.0f);
    EXPECT_TRUE(fill->IsVisible());
    EXPECT_TRUE(walk.button.Get()->IsDisabled());
    EXPECT_TRUE(walk.idleLook.Get()->IsVisible());
    EXPECT_FALSE(walk.readyLook.Get()->IsVisible());
    EXPECT_TRUE(walk.sparkle.Get()->IsStopped());
    EXPECT_FLOAT_EQ(bonuses.GetWorkingEffect(Bonus::KIND_WALK), 1.0f);
}

TEST_F(BonusesTest, TakingABonusCanSpendTheChargeOfAnother)
{
    Bonus& bonuses = Play(0);
    Bonus::SBonusMarker& walk = *bonuses.GetMarker(Bonus::KIND_WALK);
    Bonus::SBonusMarker& work = *bonuses.GetMarker(Bonus::KIND_WORK);
    ChargeTo(bonuses, 36.6f);
    ASSERT_EQ(walk.state, Bonus::STATE_READY);
    ASSERT_EQ(work.state, Bonus::STATE_READY);
    Click(walk);
    EXPECT_NEAR(bonuses.GetCharge(), 12.6f, 0.001f);
    // The next update finds the charge below the work bonus's window's end: it charges again,
    // its gauge at what is left (0.21 of the bar, below its window).
    bonuses.Update(0.0f);
    EXPECT_EQ(work.state, Bonus::STATE_CHARGING);
    EXPECT_TRUE(work.fill.Get()->IsVisible());
    EXPECT_FLOAT_EQ(work.fill.Get()->GetCropY(), 0.0f);
    EXPECT_TRUE(work.button.Get()->IsDisabled());
    EXPECT_TRUE(work.idleLook.Get()->IsVisible());
    EXPECT_EQ(walk.state, Bonus::STATE_WORKING);
    // Taking never leaves a negative charge.
    bonuses.GetMarker(Bonus::KIND_WORK)->state = Bonus::STATE_READY;
    bonuses.SetCharge(5.0f);
    Click(work);
    EXPECT_FLOAT_EQ(bonuses.GetCharge(), 0.0f);
}

TEST_F(BonusesTest, AWindowOfNoWidthIsPassedRightAfterItsPlaceAndTheTimerStops)
{
    Bonus& bonuses = Play(3);
    Bonus::SBonusMarker& timer = *bonuses.GetMarker(Bonus::KIND_TIMER);
    ChargeTo(bonuses, 36.0f); // exactly at 0.6
    EXPECT_EQ(timer.state, Bonus::STATE_CHARGING);
    EXPECT_FLOAT_EQ(timer.fill.Get()->GetCropY(), 0.0f);
    ChargeTo(bonuses, 36.01f);
    EXPECT_EQ(timer.state, Bonus::STATE_READY);
    EXPECT_FLOAT_EQ(timer.fill.Get()->GetCropY(), 1.0f);
    Click(timer);
    // While it works the level clock stands still and the bar charges on.
    const float time = scene->GetLevelTime();
    const float charge = bonuses.GetCharge();
    world.Frames(1.0f);
    EXPECT_FLOAT_EQ(scene->GetLevelTime(), time);
    EXPECT_NEAR(bonuses.GetCharge(), charge + 1.0f, 0.05f);
    world.Frames(5.5f); // its 6 s are over
    EXPECT_EQ(timer.state, Bonus::STATE_CHARGING);
    world.Frames(1.0f);
    EXPECT_GT(scene->GetLevelTime(), time + 0.5f);
}

TEST_F(BonusesTest, LevelsWithoutBonusesHideTheBarAndLeaveTheMarkersAlone)
{
    const struct
    {
        int group;
        EGameMode mode;
        bool bar;
    } cases[] = {
        {1, GAME_MODE_NORMAL, false},  // an empty group
        {3, GAME_MODE_RELAXED, false}, // only the timer stop, which the relaxed mode does without
        {3, GAME_MODE_NORMAL, true},
        {7, GAME_MODE_NORMAL, false},  // a bonus type naming no group
        {-1, GAME_MODE_NORMAL, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        world.Player().SetMode(c.mode);
        console.Clear();
        Bonus& bonuses = Play(c.group);
        EXPECT_EQ(bonuses.GetBar()->IsVisible(), c.bar);
        EXPECT_EQ(console.HasErrors(), c.group < 0 || c.group > 4);
        for (int kind = 0; kind < Bonus::KINDS; ++kind)
        {
            const Bonus::SBonusMarker& marker = *bonuses.GetMarker(kind);
            EXPECT_EQ(marker.state, c.bar && kind == Bonus::KIND_TIMER ? Bonus::STATE_CHARGING : Bonus::STATE_OFF) << kind;
            EXPECT_EQ(marker.button.Get()->IsVisible(), marker.state != Bonus::STATE_OFF);
        }
        // The level clock runs as usual.
        const float time = scene->GetLevelTime();
        world.Frames(0.5f);
        EXPECT_EQ(scene->GetLevelTime() > time, c.mode != GAME_MODE_RELAXED);
    }
}

TEST_F(BonusesTest, AGroupWithoutTimeLeavesTheBarAndTheMarkersAsTheyAre)
{
    Bonus& bonuses = Play(2);
    Bonus::SBonusMarker& walk = *bonuses.GetMarker(Bonus::KIND_WALK);
    ASSERT_EQ(walk.state, Bonus::STATE_CHARGING);
    world.Frames(2.0f);
    bonuses.Update(100.0f);
    EXPECT_FLOAT_EQ(bonuses.GetCharge(), 0.0f);
    EXPECT_FLOAT_EQ(bonuses.GetBar()->GetPercent(), 0.0f);
    EXPECT_EQ(walk.state, Bonus::STATE_CHARGING);
    EXPECT_FLOAT_EQ(walk.fill.Get()->GetCropY(), 0.0f);
}

TEST_F(BonusesTest, TheBarChargesOnlyWhileTheLevelRunsAndAtOnceWithTheDeveloperKey)
{
    world.WriteData("xml/config/ballance.xml",
                    "<levels><level id='3' time='70' bonus_type='0' skin='night' start_resources='0,4,0,0,0'/></levels>"
                    "<houses><house levels='1' level_0='1'/></houses>");
    ReadTables();
    scene = &Open(3);
    Bonus& bonuses = *scene->GetBonusManager();
    // Before the first click the bar waits.
    world.Frames(1.0f);
    EXPECT_FLOAT_EQ(bonuses.GetCharge(), 0.0f);
    Begin(*scene);
    world.Frames(1.0f);
    EXPECT_NEAR(bonuses.GetCharge(), 1.0f, 0.1f);
    // B alone does nothing; with the developer keys on it fills the bar.
    world.SetKey(0x42, true);
    world.Frames(0.1f);
    EXPECT_LT(bonuses.GetCharge(), 2.0f);
    world.Config().SetBool("cheats", true);
    world.Frames(0.1f);
    world.SetKey(0x42, false);
    EXPECT_FLOAT_EQ(bonuses.GetCharge(), 60.0f);
    EXPECT_EQ(bonuses.GetMarker(Bonus::KIND_WALK)->state, Bonus::STATE_READY);
    EXPECT_EQ(bonuses.GetMarker(Bonus::KIND_WORK)->state, Bonus::STATE_READY);
}

TEST_F(BonusesTest, TakenBonusesCountForTheTrophies)
{
    // Version 1 counts the boosters used on the level beside the bonus kinds (goal 3); later
    // versions count the bonus kinds alone against "trophy_bonus_count".
    const struct
    {
        int version;
        int bonusCount;
        int boostersUsed;
        int takes[4]; // kinds taken in order, -1 ends
        int trophy23;
    } cases[] = {
        {1, 3, 1, {0, 1, -1}, 1},    // two kinds and a booster
        {1, 3, 0, {0, 1, -1}, 0},    // two kinds
        {1, 1, 0, {0, 1, -1}, 0},    // the first version's goal is always 3
        {1, 3, 0, {0, 1, 2, -1}, 1}, // every kind
        {1, 3, 2, {0, 0, -1}, 2},    // one kind twice, and two boosters: each take counts
        {2, 2, 0, {0, 1, -1}, 1},    // two kinds of two
        {2, 3, 3, {0, 1, -1}, 0},    // boosters do not count
        {3, 3, 0, {0, 1, 2, -1}, 1},
        {3, 3, 0, {0, 1, 1, -1}, 0}, // a kind taken twice counts once
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " goal " << c.bonusCount << " boosters " << c.boostersUsed);
        world.Config().SetInt("zarvokh_version", c.version);
        world.Config().SetInt("trophy_bonus_count", c.bonusCount);
        Bonus& bonuses = Play(4);
        CGameBoosterManager& boosters = *scene->GetBoosterManager();
        for (int i = 0; i < c.boostersUsed; ++i)
            boosters.MarkUsed("booster_" + std::to_string(i));
        Trophy("trophy_18") = STrophyProgress{"trophy_18", 100, 0, false, false};
        Trophy("trophy_23") = STrophyProgress{"trophy_23", 100, 0, false, false};
        int takes = 0;
        for (int kind : c.takes)
        {
            if (kind < 0)
                break;
            Bonus::SBonusMarker& marker = *bonuses.GetMarker(kind);
            marker.state = Bonus::STATE_READY;
            Click(marker);
            ++takes;
        }
        EXPECT_EQ(Trophy("trophy_18").count, takes);
        EXPECT_EQ(Trophy("trophy_23").count, c.trophy23);
    }
}

TEST_F(BonusesTest, TheHotReloadReadsTheBonusFileAgain)
{
    Bonus& bonuses = Play(0);
    ASSERT_EQ(bonuses.GetGroups().size(), 5u);
    world.WriteData(Bonus::CONFIG_FILE, std::string("<bonuses_file>") + KINDS +
                                            "<bonuses><bonus_group time='30' count='1' radius='0'><bonus id='1' percent='0.5'/></bonus_group>"
                                            "</bonuses></bonuses_file>");
    scene->OnReload();
    // The groups at once, the level built again a moment later.
    ASSERT_EQ(bonuses.GetGroups().size(), 1u);
    EXPECT_TRUE(world.FramesUntil([&bonuses] { return bonuses.GetFullChargeTime() == 30.0f; }, 2.0f));
    EXPECT_FLOAT_EQ(bonuses.GetFullChargeTime(), 30.0f);
    EXPECT_EQ(bonuses.GetMarker(Bonus::KIND_WALK)->state, Bonus::STATE_OFF);
    EXPECT_EQ(bonuses.GetMarker(Bonus::KIND_WORK)->state, Bonus::STATE_CHARGING);
    EXPECT_TRUE(bonuses.GetBar()->IsVisible());
}

TEST_F(BonusesTest, TheInfoAreasExplainTheBonuses)
{
    Bonus& bonuses = Play(0);
    CInfoPanel& panel = *scene->GetInfoPanel();
    for (int kind = 0; kind < Bonus::KINDS; ++kind)
    {
        CBaseWidget* area = bonuses.GetMarker(kind)->infoArea.Get();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(bonuses.ShowBonusInfo(area, BW_ENTER, CBaseWidget_EventData()), RC_CONSUMED);
        world.Frames(0.3f);
        EXPECT_EQ(panel.GetMessageText()->GetText(), CWidgetServices::GetText("info_panel_bonus_" + std::to_string(kind)));
        EXPECT_NE(panel.GetMessageText()->GetText(), CWidgetServices::GetText("no_such_text_key"));
        EXPECT_GT(panel.GetColor().GetA(), 0u);
        EXPECT_EQ(bonuses.ShowBonusInfo(area, BW_LEAVE, CBaseWidget_EventData()), RC_CONSUMED);
        world.Frames(0.3f);
        EXPECT_EQ(panel.GetColor().GetA(), 0u);
        EXPECT_EQ(bonuses.ShowBonusInfo(area, BW_MOUSE_UP, CBaseWidget_EventData()), RC_CONTINUE);
    }
}
} // namespace
