// The tutorial of a level: where its steps point by the content version (the fixed table of the
// first one, the configured steps of the later ones), which presses and releases reach the game
// while a step is shown, the steps that stop the game, the skip through the confirmation window,
// the script calls and the bobbing arrow.
#include "../CraftFixture.h"

#include "helpers/ActionQueue.h"
#include "helpers/MoveByAction.h"
#include "objects/BasePathObject.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/TutorialArrow.h"
#include "play/windows/TutorialWindow.h"
#include "ui/WidgetRegistry.h"
#include "ui/ImageWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TVZ::tarvel::ui;

namespace
{
// The steps of the test's layout; step 12 has the skip button and step 13 an arrow.
std::string TutorialLayout()
{
    // The tag of each container is the number of its step, and this is how the window finds what
    // to show. A number missing here, such as 77, is a step the layout lacks.
    std::string text = "<tutorial is_modal='false' is_darker='false' esc='false'>";
    for (int id : {2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 18, 19, 20, 23, 24, 26, 33, 38, 40})
    {
        text += "<object type='container' tag='" + std::to_string(id) + "'>";
        if (id == 12)
            text += "<object type='button' tag='100' texture='images/windows/button' y='100'/>";
        if (id == 13)
            text += "<object type='tutorial_arrow' x='50' y='-40'/>";
        text += "</object>";
    }
    return text + "</tutorial>";
}

// The middle of two opposite corners is the centre of the widget, in the coordinates that HitTest
// and the mouse calls below take.
TVZ::Vector Middle(const CBaseWidget& widget)
{
    const auto& corners = widget.GetCorners();
    return (corners[0] + corners[2]).Scale(0.5f);
}

// Each test calls Play first, as the scene and the tutorial window are null until then. The calls
// to the tutorial's mouse methods skip the rest of the game, so their return code tells directly
// whether a press would reach it.
class TutorialWindowTest : public CraftFixture
{
protected:
    // The level with the test's steps, at a content version (0 and up; -1 leaves it out).
    void Play(int version, const std::string& blockers = "")
    {
        // The layout, the version and the blockers have to be in place before Playing builds the
        // level, because the tutorial window takes its rules from them.
        world.WriteData("xml/screens/game/tutorial.xml", TutorialLayout());
        SetVersion(version);
        world.Config().SetString("tutorial_id_blockers", blockers);
        scene = &Playing(Recipes());
        tutorial = scene->GetTutorialWindow();
        ASSERT_NE(tutorial, nullptr);
        world.Frames(0.1f);
        // Lines written while the level was opening are dropped, so error counts in the tests
        // start at zero.
        console.Clear();
    }
    void SetVersion(int version)
    {
        TVZ::CConfig& config = world.Config();
        if (version >= 0)
        {
            config.SetInt("zarvokh_version", version);
            return;
        }
        // Leaving the version out means rebuilding the configuration: it is copied, cleared, and
        // refilled with the values of all four types except this one key. The copy must come
        // before Clear, or the other settings would be lost.
        const TVZ::CConfig kept = config;
        config.Clear();
        for (const auto& [key, value] : kept.GetInts())
        {
            if (key != "zarvokh_version")
                config.SetInt(key, value);
        }
        for (const auto& [key, value] : kept.GetFloats())
            config.SetFloat(key, value);
        for (const auto& [key, value] : kept.GetBools())
            config.SetBool(key, value);
        for (const auto& [key, value] : kept.GetStrings())
            config.SetString(key, value);
    }
    static CBaseWidget* Profession(int p)
    {
        // The at() calls throw on an index the level does not have, so a wrong index fails the
        // test instead of reading past the list.
        return Crafting().GetProfessions().at(static_cast<size_t>(p)).button.Get();
    }
    static CBaseWidget* RecipeRow(int p, int r)
    {
        return Crafting().GetProfessions().at(static_cast<size_t>(p)).rows.at(static_cast<size_t>(r)).row.Get();
    }
    // A widget of the field the player may be pointed at.
    CBaseWidget* FieldWidget(const TVZ::Vector& position)
    {
        // Makes an 80 by 80 widget that catches touches, so it can serve as a target that HitTest
        // finds. A short frame runs before it is handed out.
        auto* widget = TVZ::tarvel::Create<CBaseWidget>();
        widget->SetSize(TVZ::Vector(80.0f, 80.0f, 0.0f));
        widget->SetPosition(position);
        widget->SetCatchTouch(true);
        scene->GetLayout().GetSceneContainer()->AddChild(widget);
        world.Frames(0.02f);
        return widget;
    }
    // The extra 0.1 s goes safely past the end of the fade; before that, a click on a step without
    // a target is swallowed.
    void Faded() { world.Frames(CTutorialWindow::FADE_TIME + 0.1f); }

    // Both are set by Play, and a second Play in the same test changes the scene.
    CSceneDuskhollow* scene = nullptr;
    CTutorialWindow* tutorial = nullptr;
};
} // namespace

// Version 1 and a missing version must behave alike, so the same cases run for both.
TEST_F(TutorialWindowTest, TheFirstContentVersionTakesTheFixedTable)
{
    for (int version : {1, -1})
    {
        SCOPED_TRACE(version);
        Play(version);
        // The target the caller offers. The table replaces it for some steps and leaves it for
        // others.
        CBaseWidget* given = FieldWidget(TVZ::Vector(100.0f, 50.0f, 0.0f));
        ASSERT_NE(Profession(0), nullptr);
        ASSERT_NE(Profession(1), nullptr);
        ASSERT_NE(RecipeRow(0, 1), nullptr);
        EXPECT_EQ(RecipeRow(0, 0), Row(0));
        // Target and next step are replaced independently. Step 9 gets the first profession and 10
        // in place of the given 5; step 23 gets a target but keeps the given 7; step 40 keeps the
        // given widget but goes to 41; step 5 keeps both. A table value of -1, as for step 24,
        // still replaces the caller's next.
        const struct
        {
            int step;
            int next;
            CBaseWidget* target;
            int expectedNext;
        } cases[] = {
            {9, 5, Profession(0), 10},  {12, 5, RecipeRow(0, 0), 13}, {24, 5, RecipeRow(0, 1), -1},
            {38, 5, Profession(1), 999}, {18, 5, given, 19},           {23, 7, Profession(0), 7},
            {40, 7, given, 41},          {5, 7, given, 7},
        };
        for (const auto& c : cases)
        {
            tutorial->ShowStep(c.step, given, c.next);
            EXPECT_EQ(tutorial->GetCurrentStep(), c.step);
            EXPECT_EQ(tutorial->GetTarget(), c.target) << c.step;
            EXPECT_EQ(tutorial->GetNextStep(), c.expectedNext) << c.step;
        }
        EXPECT_FALSE(console.HasErrors());
        // The level has two professions: the table's third one is missing.
        tutorial->ShowStep(33, given, 5);
        // The caller's widget is not used as a substitute for a missing target, while the caller's
        // next step stays.
        EXPECT_EQ(tutorial->GetTarget(), nullptr);
        EXPECT_EQ(tutorial->GetNextStep(), 5);
        EXPECT_EQ(console.ErrorCount(), 1);
        const std::set<int> fixed = {20, 26, 28, 29, 33, 34, 45, 51};
        EXPECT_EQ(tutorial->GetBlockers(), fixed);
        tutorial->HideTutorial();
        // Kept windows outlive the level, so without this the next Play could meet the tutorial
        // window set up for the previous version.
        world.ForgetKeptWindows();
    }
}

TEST_F(TutorialWindowTest, LaterContentVersionsTakeTheConfiguredSteps)
{
    TVZ::CConfig& config = world.Config();
    // The profession and spell numbers count from zero: 1 is the second profession, and for spells
    // the second recipe row of the first profession.
    config.SetString("tutorial_5_type", "profession");
    config.SetInt("tutorial_5_profession", 1);
    config.SetString("tutorial_6_type", "spell");
    config.SetInt("tutorial_6_spell", 1);
    config.SetString("tutorial_7_type", "lua");
    config.SetString("tutorial_7_object", "marked_pile");
    config.SetInt("tutorial_7_next", 8);
    config.SetString("tutorial_8_type", "lua");
    config.SetString("tutorial_8_object", "no_such_object");
    config.SetInt("tutorial_10_next", -1);
    Play(3);
    CBaseWidget* given = FieldWidget(TVZ::Vector(100.0f, 50.0f, 0.0f));
    auto* pile = TVZ::tarvel::Create<CBasePathObject>();
    scene->GetLayout().GetSceneContainer()->AddChild(pile);
    // Registered after the level was opened, so the name has to be looked up when the step is
    // shown and not when the configuration is read.
    CGameLuaHelper::GetInstance().RegisterObject("marked_pile", pile);
    // Step 7 is the one case with a configured next, 8. The others end up with the 4 passed to
    // ShowStep.
    const struct
    {
        int step;
        CBaseWidget* target;
        int next;
    } cases[] = {
        {5, Profession(1), 4}, {6, RecipeRow(0, 1), 4}, {7, pile, 8},
        // The fixed table is not read: its steps keep what the caller gave.
        {9, given, 4}, {12, given, 4},
        // A next of -1 keeps the caller's.
        {10, given, 4},
    };
    for (const auto& c : cases)
    {
        tutorial->ShowStep(c.step, given, 4);
        EXPECT_EQ(tutorial->GetTarget(), c.target) << c.step;
        EXPECT_EQ(tutorial->GetNextStep(), c.next) << c.step;
    }
    EXPECT_FALSE(console.HasErrors());
    // An object that is not registered: an error line, and the step has no target.
    tutorial->ShowStep(8, given, 4);
    // The step is still shown, unlike one that the layout lacks, which leaves the previous step in
    // place.
    EXPECT_EQ(tutorial->GetCurrentStep(), 8);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_EQ(console.ErrorCount(), 1);
}

TEST_F(TutorialWindowTest, TheBlockersOfEachContentVersion)
{
    // Version 1 ignores the configured list and takes the fixed set. From version 2 the
    // colon-separated list counts, and an empty one means that no step blocks.
    const struct
    {
        int version;
        const char* list;
        std::set<int> blockers;
    } cases[] = {
        {1, "3:5", {20, 26, 28, 29, 33, 34, 45, 51}},
        {2, "3:5", {3, 5}},
        {2, "", {}},
        {3, "20", {20}},
        // Present but below the configured versions: neither rule.
        {0, "3:5", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.list);
        Play(c.version, c.list);
        EXPECT_EQ(tutorial->GetBlockers(), c.blockers);
        // The next case needs a tutorial window set up for its own version and list.
        world.ForgetKeptWindows();
    }
    // A list entry that is no number: an error line, the others count.
    Play(2, "3:x:5");
    EXPECT_EQ(tutorial->GetBlockers(), (std::set<int>{3, 5}));
    // Play cleared the console after opening the level, so the list is read once more here to see
    // its error line, and just one of them.
    tutorial->Init();
    EXPECT_EQ(console.ErrorCount(), 1);
}

// A blocker step stops the level because the tutorial's Update returns RC_CONSUMED. The test
// checks both that code and its effect on a moving widget.
TEST_F(TutorialWindowTest, ABlockerStepStopsTheGameBehindIt)
{
    Play(2, "20");
    // Something of the level that moves as long as the level is updated.
    CBaseWidget* mover = FieldWidget(TVZ::Vector());
    auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
    queue->AddAction(new TVZ::tarvel::helpers::CMoveByAction(1.0f, mover, TVZ::Vector(1.0f, 0.0f, 0.0f), 0, -1.0f));
    // Repeats without end, so the widget is still on the move when the later cases look at it.
    queue->SetRepeatType(TVZ::tarvel::helpers::RepeatType_Unlimited, 0);
    // As a child of the mover, the queue runs just when the level is updated, and that makes the
    // movement a sign of whether the level stands still.
    mover->AddChild(queue);
    const struct
    {
        int step;
        // Step 26 belongs to the fixed set of version 1 but not to the configured "20", so at
        // version 2 it does not stop the game.
        bool stops;
    } cases[] = {{20, true}, {19, false}, {26, false}};
    for (const auto& c : cases)
    {
        tutorial->ShowStep(c.step, nullptr, -1);
        // A zero time step reads the return code without moving anything on.
        EXPECT_EQ(tutorial->Update(0.0f), c.stops ? RC_CONSUMED : RC_CONTINUE) << c.step;
        const float before = mover->GetPosition().x;
        world.Frames(0.5f);
        // A stopped level must not move the widget at all, hence the exact comparison. A running
        // one has to cover clearly more than 0.3 in half a second.
        if (c.stops)
            EXPECT_EQ(mover->GetPosition().x, before) << c.step;
        else
            EXPECT_GT(mover->GetPosition().x, before + 0.3f) << c.step;
    }
    // Without a step nothing stops.
    tutorial->HideTutorial();
    EXPECT_EQ(tutorial->Update(0.0f), RC_CONTINUE);
}

TEST_F(TutorialWindowTest, OnlyTheTargetAndThePauseButtonTakePresses)
{
    // Version 1 gives step 9 its target from the fixed table, so the step can be shown with no
    // widget of the caller's.
    Play(1);
    CBaseWidget* pause = scene->GetPauseButton();
    ASSERT_NE(pause, nullptr);
    // Step 9 points at the first profession's button; its next step is 10.
    tutorial->ShowStep(9, nullptr, -1);
    Faded();
    CBaseWidget* target = tutorial->GetTarget();
    ASSERT_EQ(target, Profession(0));
    const TVZ::Vector onTarget = Middle(*target);
    const TVZ::Vector onPause = Middle(*pause);
    // Halfway between both buttons and 200 further down. The assertion below makes sure that the
    // point really misses both.
    const TVZ::Vector elsewhere = (onTarget + onPause).Scale(0.5f) + TVZ::Vector(0.0f, 200.0f, 0.0f);
    ASSERT_TRUE(target->HitTest(onTarget));
    ASSERT_TRUE(pause->HitTest(onPause));
    ASSERT_FALSE(target->HitTest(elsewhere) || pause->HitTest(elsewhere));
    // RC_CONTINUE lets the press through to the game, and RC_CONSUMED swallows it.
    EXPECT_EQ(tutorial->OnMouseDown(onTarget, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->OnMouseDown(onPause, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->OnMouseDown(elsewhere, 0), RC_CONSUMED);
    // Moves pass through even where presses do not.
    EXPECT_EQ(tutorial->OnMouseMove(elsewhere), RC_CONTINUE);
    // A release elsewhere is swallowed and the step stays.
    EXPECT_EQ(tutorial->OnMouseUp(elsewhere, 0), RC_CONSUMED);
    EXPECT_EQ(tutorial->GetCurrentStep(), 9);
    // Pausing is possible during a step and does not count as doing what the step asks.
    EXPECT_EQ(tutorial->OnMouseUp(onPause, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->GetCurrentStep(), 9);
    // On the target: the release goes through and the next step (10) shows without a target.
    EXPECT_EQ(tutorial->OnMouseUp(onTarget, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->GetCurrentStep(), 10);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    // The step that follows is shown with neither target nor next, so it does not inherit step
    // 9's.
    EXPECT_EQ(tutorial->GetNextStep(), -1);
    EXPECT_TRUE(tutorial->IsShown());
}

TEST_F(TutorialWindowTest, AfterItsTargetTheNextStepDecides)
{
    // No steps are configured here, so version 3 keeps the targets and next steps the test passes
    // in.
    Play(3);
    CBaseWidget* target = FieldWidget(TVZ::Vector(150.0f, 100.0f, 0.0f));
    const TVZ::Vector onTarget = Middle(*target);
    const TVZ::Vector elsewhere = onTarget + TVZ::Vector(0.0f, 200.0f, 0.0f);
    ASSERT_TRUE(target->HitTest(onTarget));
    // No next step: the step stays current and presses outside the target are still swallowed.
    tutorial->ShowStep(5, target, -1);
    Faded();
    EXPECT_EQ(tutorial->OnMouseUp(onTarget, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->GetCurrentStep(), 5);
    // The step has done its work and its picture fades, but it stays current and keeps guarding
    // the input until something else ends it.
    EXPECT_EQ(tutorial->OnMouseDown(elsewhere, 0), RC_CONSUMED);
    world.Frames(0.5f);
    // An alpha below 5 of 255 counts as faded out, which leaves room for rounding.
    EXPECT_LT(tutorial->GetStepWidget()->GetColor().GetA(), 5);
    // The end of the chain: no step, and every press goes through.
    tutorial->ShowStep(6, target, 999);
    Faded();
    EXPECT_EQ(tutorial->OnMouseUp(onTarget, 0), RC_CONTINUE);
    // 999 is the value that ends the chain: no step with that number is looked up, and the current
    // one becomes -1.
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_EQ(tutorial->OnMouseDown(elsewhere, 0), RC_CONTINUE);
    EXPECT_EQ(tutorial->OnMouseUp(elsewhere, 0), RC_CONTINUE);
    // A script ends a step that stays: nothing is swallowed any more, and the step fades out.
    tutorial->ShowStep(7, target, -1);
    Faded();
    tutorial->HideTutorial();
    EXPECT_EQ(tutorial->OnMouseDown(elsewhere, 0), RC_CONTINUE);
    EXPECT_FALSE(tutorial->IsShown());
    world.Frames(0.5f);
    // GetStepWidget still gives the last step after hiding, so its fade can be followed.
    EXPECT_LT(tutorial->GetStepWidget()->GetColor().GetA(), 5);
}

TEST_F(TutorialWindowTest, AStepWithoutTargetGoesWithAClickOnceItIsIn)
{
    Play(3);
    tutorial->ShowStep(7, nullptr, 8);
    const TVZ::Vector anywhere(30.0f, 20.0f, 0.0f);
    world.Frames(0.1f);
    // Still fading in: the press and the release are swallowed.
    EXPECT_EQ(tutorial->OnMouseDown(anywhere, 0), RC_CONSUMED);
    // Had this release counted, an early click would have skipped the text before the player could
    // see it.
    EXPECT_EQ(tutorial->OnMouseUp(anywhere, 0), RC_CONSUMED);
    EXPECT_EQ(tutorial->GetCurrentStep(), 7);
    Faded();
    EXPECT_GT(tutorial->GetStepWidget()->GetColor().GetA(), 250);
    EXPECT_EQ(tutorial->OnMouseUp(anywhere, 0), RC_CONTINUE);
    // The release counts as the click, and the given next step 8 follows without a target and with
    // no next of its own.
    EXPECT_EQ(tutorial->GetCurrentStep(), 8);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_EQ(tutorial->GetNextStep(), -1);
    // Kept in a variable because the next click ends the tutorial and the widget's fade is checked
    // after that.
    CBaseWidget* eight = tutorial->GetStepWidget();
    EXPECT_EQ(eight->GetTag(), 8);
    Faded();
    EXPECT_EQ(tutorial->OnMouseUp(anywhere, 0), RC_CONTINUE);
    // With no target and no next, a click ends the tutorial. A step with a target and no next
    // would stay current instead.
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    world.Frames(0.5f);
    EXPECT_LT(eight->GetColor().GetA(), 5);
}

TEST_F(TutorialWindowTest, TheSkipIsAskedAndLastsUntilTheNextLevel)
{
    Play(3);
    const struct
    {
        int answer;
        bool skipped;
    } cases[] = {{CConfirmWindow::TAG_NO, false}, {CConfirmWindow::TAG_YES, true}};
    // The no comes first, since a yes shuts the tutorial for the rest of the level and the second
    // round could not show step 12.
    for (const auto& c : cases)
    {
        tutorial->ShowStep(12, nullptr, -1);
        Faded();
        auto* skip = dynamic_cast<CButtonWidget*>(tutorial->GetStepWidget()->GetChildByTag(CTutorialWindow::TAG_SKIP_BUTTON, true));
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(skip->m_ClickHandler);
        // The release on the skip button is the button's.
        EXPECT_EQ(tutorial->OnMouseUp(Middle(*skip), 0), RC_CONSUMED);
        // The mouse call above went to the tutorial alone, so the button's own click is sent by
        // hand.
        skip->m_ClickHandler(skip, ButtonEvent_Clicked);
        world.Frames(0.3f);
        CConfirmWindow* question = CKeptWindow<CConfirmWindow>::Get();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetParent(), tutorial);
        EXPECT_TRUE(question->IsShown());
        EXPECT_EQ(question->GetMode(), CConfirmWindow::MODE_YES_NO);
        auto* answer = dynamic_cast<CButtonWidget*>(question->GetChildByTag(c.answer, true));
        ASSERT_NE(answer, nullptr);
        answer->m_ClickHandler(answer, ButtonEvent_Clicked);
        world.Frames(0.5f);
        EXPECT_EQ(tutorial->IsSkipped(), c.skipped);
        // After a no, step 12 is still current and shown; after a yes there is no step.
        EXPECT_EQ(tutorial->GetCurrentStep(), c.skipped ? -1 : 12);
        EXPECT_EQ(tutorial->IsShown(), !c.skipped);
    }
    // Skipped: the level shows no step any more.
    tutorial->ShowStep(13, nullptr, -1);
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(tutorial->IsShown());
    // The next level starts its tutorial anew.
    scene->RestartLevel();
    // The restart happens over the following frames, not within the call, so the test waits for
    // the scene to change.
    ASSERT_TRUE(world.FramesUntil([&] { return GameWorld::CurrentScene() != scene; }, 2.0f));
    auto* next = dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene());
    ASSERT_NE(next, nullptr);
    Ready(*next);
    // The tutorial window is carried over to the new scene, so its skipped state has to be reset
    // with the level.
    EXPECT_EQ(next->GetTutorialWindow(), tutorial);
    EXPECT_FALSE(tutorial->IsSkipped());
    EXPECT_FALSE(tutorial->IsShown());
    tutorial->ShowStep(13, nullptr, -1);
    EXPECT_EQ(tutorial->GetCurrentStep(), 13);
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(TutorialWindowTest, AStepTheLayoutLacksGivesAnErrorLine)
{
    Play(3);
    tutorial->ShowStep(5, nullptr, 6);
    tutorial->ShowStep(77, nullptr, -1);
    EXPECT_EQ(console.ErrorCount(), 1);
    // The failed call changes nothing: step 5 and its next step 6 stay as they were.
    EXPECT_EQ(tutorial->GetCurrentStep(), 5);
    EXPECT_EQ(tutorial->GetNextStep(), 6);
}

TEST_F(TutorialWindowTest, ScriptsShowAndHideTheSteps)
{
    Play(3);
    auto* pile = TVZ::tarvel::Create<CBasePathObject>();
    scene->GetLayout().GetSceneContainer()->AddChild(pile);
    // The short form has no next step and gives -1; the form with next below passes it as the
    // third argument, with nil for no target.
    Run("g_GameHelper:ShowTutorial(5, g_GameHelper:GetSceneContainer())");
    EXPECT_EQ(tutorial->GetCurrentStep(), 5);
    EXPECT_EQ(tutorial->GetTarget(), scene->GetLayout().GetSceneContainer());
    EXPECT_EQ(tutorial->GetNextStep(), -1);
    EXPECT_EQ(tutorial->GetParent(), scene->GetLayout().GetWindowLayer());
    Run("g_GameHelper:ShowTutorialWithNext(6, nil, 7)");
    EXPECT_EQ(tutorial->GetCurrentStep(), 6);
    EXPECT_EQ(tutorial->GetTarget(), nullptr);
    EXPECT_EQ(tutorial->GetNextStep(), 7);
    Run("g_GameHelper:HideTutorial()");
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_FALSE(console.HasErrors());
    // A path object is a widget the scripts may point at.
    TVZ::CLuaManager::GetInstance().RunWithThis(pile, "g_Target = this");
    Run("g_GameHelper:ShowTutorial(5, g_Target)");
    EXPECT_EQ(tutorial->GetTarget(), pile);
    Run("g_GameHelper:HideTutorial()");
    EXPECT_FALSE(console.HasErrors());
    // A wrong argument: the script's error, and the level goes on.
    Run("g_GameHelper:ShowTutorial('five', nil)");
    EXPECT_TRUE(console.HasErrors());
    // The tutorial was hidden just before, and the failed call must not have started a step.
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
}

TEST_F(TutorialWindowTest, TheArrowBobsWithoutEnd)
{
    Play(3);
    tutorial->ShowStep(13, nullptr, -1);
    CTutorialArrow* arrow = nullptr;
    for (CBaseWidget* child : tutorial->GetStepWidget()->GetChildren())
    {
        if (auto* found = dynamic_cast<CTutorialArrow*>(child))
            arrow = found;
    }
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->IsPersistent());
    CBaseWidget* picture = arrow->GetPicture();
    ASSERT_NE(picture, nullptr);
    auto* image = dynamic_cast<CImageWidget*>(picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureName(), "images/tutorial/arrow.png");
    const float rest = picture->GetPosition().y;
    // Y grows downwards, so the highest point is the smallest y and the lowest the largest.
    float highest = rest;
    float lowest = rest;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        float cycleHigh = rest;
        // 60 frames of 0.02 s make 1.2 s, one full bob.
        for (int i = 0; i < 60; ++i)
        {
            world.Frames(0.02f);
            cycleHigh = std::min(cycleHigh, picture->GetPosition().y);
            lowest = std::max(lowest, picture->GetPosition().y);
        }
        // Each 1.2 s goes 20 up and back.
        EXPECT_NEAR(cycleHigh, rest - CTutorialArrow::BOB_HEIGHT, 2.0f) << cycle;
        highest = std::min(highest, cycleHigh);
    }
    // The arrow moves up from its resting place and back and does not dip below it by more than
    // half a unit.
    EXPECT_NEAR(lowest, rest, 0.5f);
    EXPECT_GE(highest, rest - CTutorialArrow::BOB_HEIGHT - 0.5f);
}
