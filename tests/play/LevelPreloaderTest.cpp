// The level preloader: what it shows, how it blocks the level below it, and how the player's
// click or key starts the level.
#include "SceneFixture.h"

#include "core/Random.h"
#include "managers/ScenesManager.h"
#include "play/LevelPreloader.h"
#include "script/LuaManager.h"
#include "ui/CursorWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TVZ::tarvel::ui;

namespace
{
constexpr int KEY_R = 0x52;
constexpr int KEY_SPACE = 0x20;

// The tests drive a preloader directly, with no game level opened below it, so they decide
// themselves when it is told the level is ready.
class LevelPreloaderTest : public SceneFixture
{
protected:
    void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }
    // The layout file and the config must be set up before this call: the preloader already shows
    // its fact when it returns. Tests that make several call Destroy on each before making the
    // next.
    CLevelPreloader* Made()
    {
        auto* preloader = TVZ::tarvel::Create<CLevelPreloader>();
        world.Scene().AddChild(preloader);
        return preloader;
    }
    // ShowReady only begins the change; IsReady turns true after some updates. The loop gives it
    // at most 40 steps of 0.02 s, 0.8 s in all, so a preloader that never gets ready fails the
    // check instead of hanging the test.
    void MakeReady(CLevelPreloader& preloader)
    {
        preloader.ShowReady();
        for (int i = 0; i < 40 && !preloader.IsReady(); ++i)
        {
            preloader.Update(0.02f);
            preloader.UpdateChildList();
        }
        ASSERT_TRUE(preloader.IsReady());
    }
    // A missing widget, or one that is not a text, gives "?", so a comparison fails with a
    // readable value instead of a null access.
    static std::wstring Text(CBaseWidget& preloader, int tag)
    {
        auto* text = dynamic_cast<CTextWidget*>(preloader.GetChildByTag(tag, true));
        return text ? text->GetText() : L"?";
    }
};
} // namespace

TEST_F(LevelPreloaderTest, NothingStartsBeforeTheLevelIsReady)
{
    Run("g_Array['before_start_level'] = function() g_Started = (g_Started or 0) + 1 end");
    CLevelPreloader* preloader = Made();
    // The input is consumed even though it starts nothing, which keeps it from the level below.
    EXPECT_EQ(preloader->OnMouseUp(TVZ::Vector(), 0), RC_CONSUMED);
    EXPECT_EQ(preloader->OnKeyUp(KEY_SPACE), RC_CONSUMED);
    EXPECT_EQ(preloader->OnMouseDown(TVZ::Vector(), 0), RC_CONSUMED);
    EXPECT_FALSE(preloader->IsStarted());
    EXPECT_EQ(GameWorld::LuaGlobal("g_Started"), "");
    // The prompt waits unseen until the level is built.
    EXPECT_EQ(preloader->GetChildByTag(CLevelPreloader::TAG_PROMPT, true)->GetColor().GetA(), 0u);
    // Blocking stops the walk at the preloader.
    EXPECT_EQ(preloader->Update(0.02f), RC_CONTINUE);
    // Blocking changes only what Update returns.
    preloader->SetBlocking(true);
    EXPECT_EQ(preloader->Update(0.02f), RC_CONSUMED);

    MakeReady(*preloader);
    EXPECT_EQ(preloader->GetChildByTag(CLevelPreloader::TAG_PROMPT, true)->GetColor().GetA(), 255u);
    EXPECT_EQ(preloader->GetChildByTag(CLevelPreloader::TAG_LOADING, true)->GetColor().GetA(), 0u);
    // The click runs the hook with the preloader as "this", once; a second click does nothing.
    preloader->SetTag(91);
    // The new hook also records the tag of "this". The counter is still unset here, so one run
    // gives 1 and a second would give 2.
    Run("g_Array['before_start_level'] = function() g_Started = (g_Started or 0) + 1 g_This = this:GetTag() end");
    EXPECT_EQ(preloader->OnMouseUp(TVZ::Vector(), 0), RC_CONSUMED);
    EXPECT_EQ(preloader->OnMouseUp(TVZ::Vector(), 0), RC_CONSUMED);
    EXPECT_TRUE(preloader->IsStarted());
    EXPECT_EQ(GameWorld::LuaGlobal("g_Started"), "1");
    EXPECT_EQ(GameWorld::LuaGlobal("g_This"), "91");
    // It fades out and goes.
    for (int i = 0; i < 30 && !preloader->IsDestroyed(); ++i)
    {
        // Updated by hand for at most 30 steps, 0.6 s. The pointer can still be read after the
        // loop because a destroyed widget is only marked at first.
        preloader->Update(0.02f);
        preloader->UpdateChildList();
    }
    EXPECT_TRUE(preloader->IsDestroyed());
}

TEST_F(LevelPreloaderTest, AKeyStartsWithoutTheHookAndCheatsKeepRForTheReload)
{
    Run("g_Array['before_start_level'] = function() g_Started = true end");
    const struct
    {
        bool cheats;
        int key;
        bool starts;
    } cases[] = {{false, KEY_R, true}, {false, KEY_SPACE, true}, {true, KEY_R, false}, {true, KEY_SPACE, true}};
    for (const auto& c : cases)
    {
        world.Config().SetBool("cheats", c.cheats);
        CLevelPreloader* preloader = Made();
        MakeReady(*preloader);
        // The key is consumed in each case, also when R is held back under cheats and the
        // preloader stays unstarted.
        EXPECT_EQ(preloader->OnKeyUp(c.key), RC_CONSUMED);
        EXPECT_EQ(preloader->IsStarted(), c.starts) << c.cheats << " " << c.key;
        preloader->Destroy();
    }
    // Three of the four presses started a level, yet the global is still unset: only the click
    // runs the hook.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Started"), "");
}

TEST_F(LevelPreloaderTest, ItShowsTheLevelASketchAndAFact)
{
    world.Config().SetInt("facts_count", 3);
    // The expected texts come from the same lookup the game uses, so the test does not depend on
    // their wording.
    const std::vector<std::wstring> facts = {TVZ::tarvel::ui::CWidgetServices::GetText("fact_1"),
                                             TVZ::tarvel::ui::CWidgetServices::GetText("fact_2"),
                                             TVZ::tarvel::ui::CWidgetServices::GetText("fact_3")};
    std::vector<bool> seen(3, false);
    // Fixed seeds make the picks repeatable; 29 of them are enough for each of the three facts to
    // turn up.
    for (unsigned seed = 1; seed < 30; ++seed)
    {
        TVZ::SRand(seed);
        CLevelPreloader* preloader = Made();
        const std::wstring fact = Text(*preloader, CLevelPreloader::TAG_FACT);
        const auto found = std::find(facts.begin(), facts.end(), fact);
        // This must stop the test on an unknown text, since the position found is used as an index
        // next.
        ASSERT_NE(found, facts.end());
        seen[static_cast<size_t>(found - facts.begin())] = true;
        preloader->Destroy();
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));

    world.Config().SetInt("facts_count", 0);
    CLevelPreloader* preloader = Made();
    EXPECT_FALSE(preloader->GetChildByTag(CLevelPreloader::TAG_FACT, true)->IsVisible());
    preloader->SetLevel(15, false);
    EXPECT_EQ(Text(*preloader, CLevelPreloader::TAG_LEVEL), L"Level 15");
    CBaseWidget* frame = preloader->GetChildByTag(CLevelPreloader::TAG_SKETCH, true);
    ASSERT_EQ(frame->GetChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<CImageWidget*>(frame->GetChildren()[0])->GetTextureName(), "images/level_preloader/sketches/15.png");
    EXPECT_EQ(CLevelPreloader::GetSketchPath(7, true), "images/gv/level_preloader/7.png");

    // A layout without a sketch frame shows no sketch.
    world.WriteData(CLevelPreloader::LAYOUT, "<preloader><object type='text' tag='1003' font='sans_20' text='No. %s'/></preloader>");
    // The layout is read when a preloader is made, so only this new one has the rewritten file.
    // Its "%s" takes the level number.
    CLevelPreloader* plain = Made();
    plain->SetLevel(2, false);
    EXPECT_EQ(Text(*plain, CLevelPreloader::TAG_LEVEL), L"No. 2");
    EXPECT_EQ(plain->GetChildByTag(CLevelPreloader::TAG_SKETCH, true), nullptr);
}

TEST_F(LevelPreloaderTest, TheGamesCursorComesBackAsTheProfileWantsIt)
{
    TVZ::tarvel::managers::CScenesManager::GetInstance().Init();
    CCursorWidget* cursor = TVZ::tarvel::managers::CScenesManager::GetInstance().GetCursor();
    ASSERT_NE(cursor, nullptr);
    for (bool own : {true, false})
    {
        world.Player().m_CustomCursor = own;
        // Shown again in each round, so that the hiding below is the work of the new preloader and
        // not left over from the round before.
        cursor->SetVisible(true);
        CLevelPreloader* preloader = Made();
        EXPECT_FALSE(cursor->IsVisible());
        preloader->ShowReady();
        // The cursor is settled within ShowReady itself, before any update.
        EXPECT_EQ(cursor->IsVisible(), own);
        preloader->Destroy();
    }
}

// Every shipped level, main and bonus, has its sketch in the built data.
TEST(LevelPreloaderData, EveryShippedLevelHasItsSketch)
{
    namespace fs = std::filesystem;
    const fs::path data = TVZ_TEST_DATA_DIR;
    int levels = 0;
    for (const auto& [folder, gv] : {std::pair{"xml/levels", false}, std::pair{"xml/levels_gv", true}})
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(data / folder))
        {
            // This also guards the number conversion below, which throws on a folder name that
            // does not start with a number.
            if (!fs::exists(entry.path() / "path.xml"))
                continue;
            const int level = std::stoi(entry.path().filename().string());
            EXPECT_TRUE(fs::exists(data / CLevelPreloader::GetSketchPath(level, gv)))
                << CLevelPreloader::GetSketchPath(level, gv);
            ++levels;
        }
    }
    // Without a minimum, empty level folders would pass with nothing checked. The count covers
    // both chapters together.
    EXPECT_GE(levels, 5);
}
