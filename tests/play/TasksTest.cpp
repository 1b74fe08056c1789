// The goals line and the counters that advance it: the task lines, the order in which tasks of
// one kind advance, the gap a done task leaves, item tasks, the counters on the HUD, and the
// single completion of a level.
#include "SceneFixture.h"

#include "play/GameTasks.h"
#include "play/Inventory.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace TVZ::tarvel::ui;

namespace
{
class TasksTest : public SceneFixture
{
protected:
    TasksTest()
    {
        // Level 5: no task from its scripts, nothing to start with; its finish script counts.
        world.WriteData("xml/config/ballance.xml",
                        "<levels><level id='5' time='70' skin='night' start_resources='0,0,0,0,0'/></levels>"
                        "<houses><house levels='1' level_0='1'/></houses>");
        world.WriteData("xml/levels/5/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/5/path.xml", LevelFile("", "g_Finished = (g_Finished or 0) + 1"));
        ReadTables();
    }
    CGameTasks& Tasks() { return *scene->GetTasks(); }
    const CGameTasks::STask& Task(size_t i) { return Tasks().GetTasks()[i]; }
    std::wstring Line(size_t i) { return LineText(Task(i)); }
    float LineX(size_t i) { return Task(i).line.Get()->GetPosition().x; }
    void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }

    void SetUp() override
    {
        scene = &Open(5);
        Begin(*scene);
    }
    CSceneDuskhollow* scene = nullptr;
};
} // namespace

TEST_F(TasksTest, ResourceTasksFollowTheirCountersInOrder)
{
    CGameResources& resources = scene->GetResources();
    Run("g_Tasks:Add(E_TASK_WOOD, 10) g_Tasks:Add(E_TASK_WOOD, 10) g_Tasks:Add(E_TASK_GOLD, 0)");
    ASSERT_EQ(Tasks().GetTasks().size(), 3u);
    EXPECT_EQ(Line(0), L"Wood 0/10");
    EXPECT_EQ(Task(2).kind, E_TASK_KIND_GOLD);
    // Only the first wood task advances; spending lowers it (the task follows the stock).
    resources.Add(E_RESOURCE_WOOD, 6);
    resources.Spend(E_RESOURCE_WOOD, 2);
    EXPECT_EQ(Line(0), L"Wood 4/10");
    EXPECT_EQ(Line(1), L"Wood 0/10");
    // A task asking for nothing waits for the first change of its counter.
    EXPECT_EQ(Tasks().GetTasks().size(), 3u);
    resources.Add(E_RESOURCE_GOLD, 1);
    EXPECT_EQ(Tasks().GetTasks().size(), 2u);

    // The first wood task is done: its line fades, the next one moves into its place.
    const float firstX = LineX(0);
    CTextWidget* doneLine = Task(0).line.Get();
    resources.Add(E_RESOURCE_WOOD, 7);
    ASSERT_EQ(Tasks().GetTasks().size(), 1u);
    EXPECT_EQ(Line(0), L"Wood 0/10");
    const float secondX = LineX(0);
    world.Frames(0.2f);
    EXPECT_GT(LineX(0), firstX);
    EXPECT_LT(LineX(0), secondX);
    world.Frames(0.4f);
    EXPECT_NEAR(LineX(0), firstX, 1.0f);
    EXPECT_EQ(doneLine->GetColor().GetA(), 0u);
    EXPECT_EQ(doneLine->GetParent(), Task(0).line.Get()->GetParent()); // it stays, unseen
    // What was spent before does not bring the done task back.
    resources.Spend(E_RESOURCE_WOOD, 11);
    EXPECT_EQ(Tasks().GetTasks().size(), 1u);
    EXPECT_EQ(Line(0), L"Wood -11/10");
}

TEST_F(TasksTest, AResourceTaskStartsAtTheStockOfItsResource)
{
    // Food 1, wood 2, stone 3, iron 4, gold 5 in store.
    scene->GetResources().Init(1, 2, 3, 4, 5);
    Run("g_Tasks:Add(E_TASK_FOOD, 50) g_Tasks:Add(E_TASK_WOOD, 50) g_Tasks:Add(E_TASK_GOLD, 50) "
        "g_Tasks:Add(E_TASK_STONE, 50) g_Tasks:Add(E_TASK_IRON, 50) "
        "g_Tasks:AddCustom('task_rope_coil', 50)");
    ASSERT_EQ(Tasks().GetTasks().size(), 6u);
    const int expected[] = {1, 2, 5, 3, 4, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Task(i).current, expected[i]) << i;
    EXPECT_EQ(Line(1), L"Wood 2/50");
}

TEST_F(TasksTest, TheLinesFollowEachOtherWithTheirSeparatorsInFront)
{
    Run("g_Tasks:Add(E_TASK_FOOD, 5) g_Tasks:Add(E_TASK_IRON, 3)");
    const CGameTasks::STask& first = Task(0);
    const CGameTasks::STask& second = Task(1);
    CImageWidget* separator = first.separator.Get();
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->GetTextureName(), CGameTasks::SEPARATOR_PICTURE);
    const float separatorWidth = separator->GetSize().x;
    // The first line behind its separator, 6 units apart (the layout's separator offset).
    EXPECT_EQ(first.line.Get()->GetPosition(), TVZ::Vector(28.0f + 6.0f + separatorWidth, 4.0f, 0.0f));
    EXPECT_EQ(separator->GetPosition(), TVZ::Vector(28.0f, 4.0f, 0.0f));
    // The second one after the first line's width, the gap and the separator twice.
    const CTextWidget* line = first.line.Get();
    const float expected = line->GetPosition().x + line->GetSize().x * line->GetScale().x + 12.0f + 12.0f + 6.0f + separatorWidth;
    EXPECT_FLOAT_EQ(second.line.Get()->GetPosition().x, expected);
    EXPECT_EQ(second.line.Get()->GetPosition().y, 4.0f); // in a row
    EXPECT_EQ(line->GetScale().x, 0.9f);
    EXPECT_EQ(line->GetColor(), TVZ::Color(0xFF, 0xF2, 0xE6, 0xC9));
}

TEST_F(TasksTest, TheTasksAfterADoneOneCloseTheGapOneAfterAnother)
{
    Run("g_Tasks:Add(E_TASK_FOOD, 1) g_Tasks:Add(E_TASK_WOOD, 5) g_Tasks:Add(E_TASK_IRON, 5)");
    const float second = LineX(1);
    const float third = LineX(2);
    scene->GetResources().Add(E_RESOURCE_FOOD, 1);
    ASSERT_EQ(Tasks().GetTasks().size(), 2u);
    // 0.03 s in, the first line that follows moves; the next one starts 0.05 s after it.
    world.Frames(0.03f, 0.01f);
    EXPECT_LT(LineX(0), second);
    EXPECT_EQ(LineX(1), third);
    world.Frames(0.04f, 0.01f);
    EXPECT_LT(LineX(1), third);
    // Each takes 0.4 s and moves as far: the later one stays 0.05 s behind.
    const float ahead = second - LineX(0);
    const float behind = third - LineX(1);
    EXPECT_GT(ahead, behind);
    world.Frames(0.5f);
    EXPECT_NEAR(second - LineX(0), third - LineX(1), 0.5f);
}

TEST_F(TasksTest, ItemTasksAdvanceWithTheInventory)
{
    Run("g_Tasks:AddCustom('task_rope_coil', 2) g_Tasks:AddCustom('no_text_key', 1)");
    // A task whose key has no text shows what the texts give for a missing key.
    EXPECT_EQ(Line(1), TVZ::tarvel::ui::CWidgetServices::GetText("no_text_key"));
    CInventory& inventory = scene->GetInventory();
    inventory.AddItem("rope_coil", 1);
    EXPECT_EQ(Task(0).current, 1);
    // Taking items leaves the item tasks as they are.
    inventory.GetItem("rope_coil", 1);
    EXPECT_EQ(Task(0).current, 1);
    inventory.AddItem("rope_coil", 1);
    ASSERT_EQ(Tasks().GetTasks().size(), 1u);
    EXPECT_EQ(Task(0).id, "no_text_key");
    // Scripts complete tasks of either kind.
    Run("g_Tasks:CompleteCustom('no_text_key', 1)");
    EXPECT_TRUE(Tasks().GetTasks().empty());
}

TEST_F(TasksTest, TheLastTaskCompletesTheLevelOnce)
{
    Run("g_Tasks:Add(E_TASK_FOOD, 5)");
    scene->SetLevelTime(30.0f);
    scene->GetResources().Add(E_RESOURCE_FOOD, 5);
    EXPECT_TRUE(scene->IsLevelComplete());
    EXPECT_EQ(world.Player().GetLevelStars(5), 3);
    // 0.1 s later the persons head for the finish and the finish script runs.
    world.Frames(0.06f);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finished"), "");
    world.Frames(0.1f);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finished"), "1");
    // The clock stands still now.
    world.Frames(0.5f);
    EXPECT_EQ(scene->GetLevelTime(), 30.0f);
    // A task added and done after the win completes nothing a second time.
    Run("g_Tasks:Add(E_TASK_FOOD, 1)");
    scene->GetResources().Add(E_RESOURCE_FOOD, 1);
    world.Frames(0.5f);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finished"), "1");
}

TEST_F(TasksTest, CountersShowOnTheHudSmallerFromAHundredOn)
{
    CGameResources& resources = scene->GetResources();
    CTextWidget* food = resources.GetNumber(E_RESOURCE_FOOD);
    ASSERT_NE(food, nullptr);
    const float base = resources.GetBaseScale();
    const struct
    {
        bool add;
        int amount;
        const wchar_t* text;
        float scale;
    } steps[] = {
        {true, 100, L"100", base - 0.2f}, {false, 1, L"99", base}, {false, 102, L"-3", base}, {true, 103, L"100", base - 0.2f},
    };
    for (const auto& step : steps)
    {
        if (step.add)
            resources.Add(E_RESOURCE_FOOD, step.amount);
        else
            resources.Spend(E_RESOURCE_FOOD, step.amount);
        EXPECT_EQ(food->GetText(), step.text);
        EXPECT_FLOAT_EQ(food->GetScale().x, step.scale) << food->GetText().size();
    }
    // New start values replace the counters and advance the tasks once more.
    Run("g_Tasks:Add(E_TASK_STONE, 10)");
    resources.Init(0, 0, 4, 0, 0);
    resources.Init(0, 0, 4, 0, 0);
    EXPECT_EQ(resources.Get(E_RESOURCE_STONE), 4);
    EXPECT_EQ(Line(0), L"Stone 8/10");
    EXPECT_EQ(resources.GetNumber(E_RESOURCE_STONE)->GetText(), L"4");
}

TEST_F(TasksTest, AResourceTaskFollowingAHugeSpendStopsAtTheIntRange)
{
    CGameResources& resources = scene->GetResources();
    Run("g_Tasks:Add(E_TASK_WOOD, 10)");
    resources.Spend(E_RESOURCE_WOOD, INT_MAX);
    resources.Spend(E_RESOURCE_WOOD, INT_MAX);
    ASSERT_EQ(Tasks().GetTasks().size(), 1u);
    EXPECT_EQ(Task(0).current, INT_MIN);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), INT_MIN);
}
