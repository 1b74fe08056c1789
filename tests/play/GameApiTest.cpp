// The game's script API on a real script state: its numbers and classes, what a level start
// resets, the persons made by name, and the calls that end a level.
#include "SceneFixture.h"

#include "level/GamePoint.h"
#include "objects/buildings/FunicularPoints.h"
#include "persons/Guard.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "play/GameCraftManager.h"
#include "play/api/GameLuaHelper.h"
#include "play/windows/WinWindow.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Each test runs short scripts against an open level and then checks the outcome from C++, through
// script globals, the scene's own parts or the console's error lines. SetUp opens and begins level
// 3 before each test, so the scene pointer and the script globals of that level are ready when the
// first script runs. Run executes a text without a "this" object, and Global reads a result back
// as text, so numbers and booleans are compared as strings. Scripts and C++ reach the same helper,
// which lets a test make something on one side and look for it on the other.
class GameApiTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        scene = &Open(3);
        Begin(*scene);
        // Loading a level can itself write error lines, for example about sketches the test levels
        // lack. Without this clearing, the HasErrors checks would count them against the test's
        // scripts.
        console.Clear();
    }
    void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }
    std::string Global(const char* name) { return GameWorld::LuaGlobal(name); }

    CSceneDuskhollow* scene = nullptr;
};
} // namespace

TEST_F(GameApiTest, TheNumbersAndTheApiObject)
{
    // Task and resource numbers run in different orders: gold is task 3 but resource 4, so one
    // cannot be derived from the other by a fixed offset.
    const struct
    {
        const char* name;
        const char* value;
    } numbers[] = {{"E_TASK_FOOD", "1"},     {"E_TASK_WOOD", "2"},      {"E_TASK_STONE", "4"},     {"E_TASK_IRON", "5"},
                   {"E_TASK_GOLD", "3"},     {"E_RESOURCE_FOOD", "0"},  {"E_RESOURCE_WOOD", "1"},  {"E_RESOURCE_STONE", "2"},
                   {"E_RESOURCE_IRON", "3"}, {"E_RESOURCE_GOLD", "4"}};
    for (const auto& n : numbers)
        EXPECT_EQ(Global(n.name), n.value) << n.name;
    Run("g_Same = CGameLuaHelper() == g_GameHelper and g_ActionManager == CGameActionManager()");
    EXPECT_EQ(Global("g_Same"), "true");
    // The level's globals name this level's parts.
    Run("g_Tasks:Add(E_TASK_FOOD, 3)");
    // One task comes from the level's own script, the wood task, and the second is the food task
    // just added.
    EXPECT_EQ(scene->GetTasks()->GetTasks().size(), 2u);
    Run("g_Inventory:AddItem('rope', 2) g_Held = g_Inventory:GetItemCount('rope')");
    EXPECT_EQ(Global("g_Held"), "2");
    Run("g_Here = g_SceneContainer == g_GameHelper:GetSceneContainer() and g_UpdateContainer ~= nil "
        "and g_BlockedUpdateContainer ~= nil and g_DialogWindow ~= nil");
    EXPECT_EQ(Global("g_Here"), "true");
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(GameApiTest, ALevelStartEmptiesTheHooksAndTheNamedThings)
{
    Run("g_Array['x'] = 1 g_GameHelper:CreateFunicularPoint('f') g_GameHelper:RegisterObject('o', nil)");
    Run("g_Guard = g_GameHelper:GetGuardian('g')");
    CGameLuaHelper& helper = CGameLuaHelper::GetInstance();
    EXPECT_EQ(CFunicularPoints::GetInstance().GetCount(), 1u);
    // The script above already asked for 'g', so this returns that stored guard and makes none.
    CGuard* before = helper.GetGuardian("g");
    helper.ResetForLevel();
    Run("g_Left = g_Array['x']");
    // A hook that is gone leaves g_Left nil, which reads back as an empty text.
    EXPECT_EQ(Global("g_Left"), "");
    EXPECT_EQ(CFunicularPoints::GetInstance().GetCount(), 0u);
    EXPECT_NE(helper.GetGuardian("g"), before); // a new one: the old name is gone
}

TEST_F(GameApiTest, PersonsByNameAreMadeOnceOrAnew)
{
    CGameLuaHelper& helper = CGameLuaHelper::GetInstance();
    CBaseWidget* layer = scene->GetField().GetObjectsLayer();
    ASSERT_NE(layer, nullptr);
    // No frame runs in this test, so new guards may still wait in the layer's pending list;
    // counting the children alone could miss them.
    const auto guards = [&] {
        return std::count_if(layer->GetChildren().begin(), layer->GetChildren().end(),
                             [](CBaseWidget* child) { return dynamic_cast<CGuard*>(child) != nullptr; }) +
               std::count_if(layer->GetPendingAdds().begin(), layer->GetPendingAdds().end(),
                             [](CBaseWidget* child) { return dynamic_cast<CGuard*>(child) != nullptr; });
    };
    Run("g_GameHelper:CreateGuardian('g') g_GameHelper:CreateGuardian('g') g_Second = g_GameHelper:GetGuardian('g')");
    // Creating under a name already in use still makes another guard, so two calls give two, while
    // the lookup after them adds none.
    EXPECT_EQ(guards(), 2);
    Run("g_Same = g_Second == g_GameHelper:GetGuardian('g')");
    EXPECT_EQ(Global("g_Same"), "true");
    // Asking for a name not stored yet makes one.
    Run("g_New = g_GameHelper:GetGuardian('n') ~= nil g_Mummy = g_GameHelper:GetMummy('m') ~= nil "
        "g_Walker = g_GameHelper:GetWalkingNPC('w') ~= nil");
    // Two created guards and the one made for 'n' give three; the mummy and the walking person are
    // not CGuard objects and leave the count alone.
    EXPECT_EQ(guards(), 3);
    EXPECT_EQ(Global("g_New"), "true");
    EXPECT_EQ(Global("g_Mummy"), "true");
    EXPECT_EQ(Global("g_Walker"), "true");
    EXPECT_NE(helper.GetMummy("m"), nullptr);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(GameApiTest, OnlyTheHeroIsTheHero)
{
    CZarvokh* hero = scene->GetField().GetPersons().GetZarvokh();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(CGameLuaHelper::ToZarvokh(hero), hero);
    std::vector<CWorker*> workers = scene->GetField().GetPersons().GetWorkers();
    ASSERT_FALSE(workers.empty());
    // A person of another class gives null instead of a wrongly typed pointer, and a null argument
    // is accepted too.
    EXPECT_EQ(CGameLuaHelper::ToZarvokh(workers[0]), nullptr);
    EXPECT_EQ(CGameLuaHelper::ToZarvokh(nullptr), nullptr);
    Run("g_IsHero = g_GameHelper:ToZarvokh(g_GameHelper:GetZarvokh()) == g_GameHelper:GetZarvokh() "
        "g_NotHero = g_GameHelper:ToZarvokh(g_SceneContainer) == nil");
    EXPECT_EQ(Global("g_IsHero"), "true");
    EXPECT_EQ(Global("g_NotHero"), "true");
}

TEST_F(GameApiTest, ScriptsEndTheLevel)
{
    Run("g_GameHelper:SetManualFinish()");
    EXPECT_TRUE(scene->GetManualFinish());
    // The valid recipe comes first, so the checks show that the rejected call after it does not
    // undo the unlock.
    Run("g_GameHelper:UnlockCraft(1, 2) g_GameHelper:UnlockCraft(-1, 0)");
    EXPECT_TRUE(CGameCraftManager::GetInstance().IsRecipeUnlocked(1, 2));
    EXPECT_TRUE(console.HasErrors()); // the recipe of no profession
    // Finish: the win window at once (the level finishes by script).
    Run("g_GameHelper:Finish()");
    EXPECT_TRUE(scene->GetWinWindow()->IsShown());
    // A failing hook is reported and the game goes on.
    console.Clear();
    // The earlier recipe error had to be cleared first, or HasErrors would pass without this hook
    // ever failing.
    Run("g_Array['wood_collected'] = function() error('no wood today') end");
    scene->GetResources().Add(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(console.HasErrors());
    // The start stock of 4 plus 1: the wood stays added although its hook failed.
    EXPECT_EQ(scene->GetResources().Get(E_RESOURCE_WOOD), 5);
}
