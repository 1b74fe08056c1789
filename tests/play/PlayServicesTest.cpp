// The level-play services the path objects use: counters, inventory, pop-ups, quest marks,
// boosters, the information panel and the game's script API.
#include "ConsoleCapture.h"
#include "ListEnds.h"
#include "GameWorld.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "particles/EmmiterWidget.h"
#include "play/GameBoosterManager.h"
#include "play/GameTasks.h"
#include "play/InfoPanel.h"
#include "play/Inventory.h"
#include "play/PopUpManager.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// Every test gets a new GameWorld, but the script manager and the script helper are reached
// through GetInstance. A test that relies on a script global therefore sets or clears it itself
// first.
class PlayServicesTest : public ::testing::Test
{
protected:
    // Runs script text with no object behind it, so the text can reach globals such as g_Array but
    // has no "this".
    void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }

    GameWorld world;
};
} // namespace

// A counter looks up its hook in g_Array under its own name plus "_collected", so the tests
// install hooks by plain assignment to that table.
TEST_F(PlayServicesTest, CountersRunTheirHookWithTheNewTotal)
{
    CGameResources& resources = world.Scene().GetResources();
    // The five amounts go in index order: food 1, wood 12, stone 3, iron 4, gold 5. The wood and
    // gold totals below start from these.
    resources.Init(1, 12, 3, 4, 5);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 12);
    Run("g_Array['wood_collected'] = function(total) g_Total = total end");
    // The hook receives the total after the change, 12 + 5 = 17, not the amount added.
    resources.Add(E_RESOURCE_WOOD, 5);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 17);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Total"), "17");
    // Spending runs no hook and may go below zero.
    Run("g_Total = nil");
    // 17 - 20 = -3. g_Total was cleared just before, so the empty string read back shows that no
    // hook wrote to it.
    resources.Spend(E_RESOURCE_WOOD, 20);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), -3);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Total"), "");
    // A hook that fails is reported and the counter keeps its change.
    Run("g_Array['gold_collected'] = function() error('broken hook') end");
    ConsoleCapture console;
    // Gold goes from 5 to 6 although its hook raises an error, so a faulty script cannot lose the
    // player's gain.
    resources.Add(E_RESOURCE_GOLD, 1);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(resources.Get(E_RESOURCE_GOLD), 6);
    // Without this, the error of the gold hook would still be held and the next HasErrors would
    // pass whatever Add(7, 1) did.
    console.Clear();
    // Valid indices are 0 to 4. A bad index is reported, changes nothing and reads back as 0.
    resources.Add(7, 1);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(resources.Get(7), 0);

    // Lookup is case-sensitive and knows bare counter names only: "Food" and an id with the
    // inventory prefix both give -1.
    const struct
    {
        const char* name;
        int index;
    } names[] = {{"food", 0}, {"wood", 1}, {"stone", 2}, {"iron", 3}, {"gold", 4}, {"Food", -1}, {"inventory:food", -1}};
    for (const auto& n : names)
    {
        EXPECT_EQ(resources.FindIndex(n.name), n.index) << n.name;
        // The way back from index to name is checked for real counters only, since -1 has no name
        // to return.
        if (n.index >= 0)
        {
            EXPECT_STREQ(CGameResources::GetName(n.index), n.name);
        }
    }
}

// Sums that leave the int range must stop at its ends. Plain int arithmetic would overflow here,
// which is undefined behaviour in C++.
TEST_F(PlayServicesTest, CountersAndItemsStopAtTheIntRange)
{
    CGameResources& resources = world.Scene().GetResources();
    resources.Init(INT_MAX - 1, INT_MIN + 1, 0, 0, 0);
    Run("g_Array['food_collected'] = function(total) g_Total = total end");
    // INT_MAX - 1 plus 5 stops at INT_MAX, and the hook is given that stopped total rather than
    // the raw sum.
    resources.Add(E_RESOURCE_FOOD, 5);
    EXPECT_EQ(resources.Get(E_RESOURCE_FOOD), INT_MAX);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Total"), "2147483647");
    resources.Spend(E_RESOURCE_WOOD, 5);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), INT_MIN);
    // Spending INT_MIN means adding 2147483648, one more than an int can hold, so negating the
    // amount in int would itself overflow. From 0 the result stops at INT_MAX.
    resources.Spend(E_RESOURCE_STONE, INT_MIN);
    EXPECT_EQ(resources.Get(E_RESOURCE_STONE), INT_MAX);
    // 0 + INT_MIN still fits exactly; the further -1 is the step that would wrap to a large
    // positive number.
    resources.Add(E_RESOURCE_IRON, INT_MIN);
    resources.Add(E_RESOURCE_IRON, -1);
    EXPECT_EQ(resources.Get(E_RESOURCE_IRON), INT_MIN);

    CInventory& inventory = world.Scene().GetInventory();
    inventory.AddItem("axe", INT_MAX);
    inventory.AddItem("axe", 1);
    EXPECT_EQ(inventory.GetItemCount("axe"), INT_MAX);
    // Taking a negative amount from a full stack must not wrap the count; it stays at INT_MAX.
    inventory.GetItem("axe", INT_MIN);
    EXPECT_EQ(inventory.GetItemCount("axe"), INT_MAX);
    inventory.GetItem("axe", INT_MAX);
    EXPECT_EQ(inventory.GetItemCount("axe"), 0);
}

// An item is addressed in two ways: ids in data carry the "inventory:" prefix, while the inventory
// itself works with the bare name that ParseInventoryItemId cuts out.
TEST_F(PlayServicesTest, ItemIdsAndTheInventory)
{
    // Only the exact lower-case prefix with its colon counts, and the rest is kept as it is,
    // spaces included. An empty result means either no prefix or no name after it, so a caller
    // cannot tell those two apart.
    const struct
    {
        const char* id;
        const char* item;
    } ids[] = {{"inventory:axe", "axe"}, {"inventory:", ""}, {"axe", ""}, {"Inventory:axe", ""}, {"inventory", ""},
               {"food", ""}, {"inventory:rope coil", "rope coil"}};
    for (const auto& c : ids)
        EXPECT_EQ(ParseInventoryItemId(c.id), c.item) << c.id;

    CInventory& inventory = world.Scene().GetInventory();
    inventory.AddItem("axe", 2);
    inventory.AddItem("rope", 1);
    // A second gain of the same item joins its record, 2 + 1 = 3, so the list has two records and
    // keeps the order of first gain.
    inventory.AddItem("axe", 1);
    EXPECT_EQ(inventory.GetItemCount("axe"), 3);
    ASSERT_EQ(inventory.GetItems().size(), 2u);
    EXPECT_EQ(inventory.GetItems()[0].name, "axe");
    // Taking the last piece removes the whole record, which moves "rope" from place 1 to place 0.
    // An index or reference into GetItems must not be kept across such a call.
    inventory.GetItem("axe", 3);
    EXPECT_EQ(inventory.GetItemCount("axe"), 0);
    ASSERT_EQ(inventory.GetItems().size(), 1u);
    EXPECT_EQ(inventory.GetItems()[0].name, "rope");
    // Taking an item that is not there leaves the list alone and makes no record with a negative
    // count.
    inventory.GetItem("absent", 1);
    EXPECT_EQ(inventory.GetItems().size(), 1u);
    EXPECT_EQ(inventory.GetItemCount("Rope"), 0);
}

TEST_F(PlayServicesTest, PopUpsOfOneSourceStartHalfASecondApart)
{
    CPopUpManager& popUps = *world.Scene().GetPopUpManager();
    auto* source = Create<CBaseWidget>();
    source->SetPosition(Vector(120, -40));
    world.Scene().AddChild(source);
    // Pop-ups shown AT_HOUSE take their place from the field's house point, so it has to be set
    // before the third one below.
    world.Field().SetHousePoint(world.Field().FindPoint(world.AddPoints({Vector(-200, 100)})));

    popUps.ShowResourcePopUp("food", 5, CPopUpManager::AT_WIDGET, source);
    popUps.ShowResourcePopUp("inventory:rope_coil", -2, CPopUpManager::AT_WIDGET, source);
    popUps.ShowResourcePopUp("wood", 0, CPopUpManager::AT_HOUSE, nullptr);
    // The delay is what the next pop-up of that source would wait. Two shown for the widget give 2
    // * 0.5 = 1.0; the null source of the house pop-up is counted separately and stands at 0.5.
    EXPECT_FLOAT_EQ(popUps.GetDelay(source), 1.0f);
    EXPECT_FLOAT_EQ(popUps.GetDelay(nullptr), 0.5f);

    const auto icons = world.PopUpIcons();
    const auto shown = world.PopUps();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, "images/hud/tools/food_big.png");
    EXPECT_EQ(shown[0].second, "+5");
    EXPECT_EQ(icons[0]->GetPosition(), Vector(120, -40));
    // The picture path uses the bare item name, so the "inventory:" prefix has been cut off before
    // the path is built.
    EXPECT_EQ(shown[1].first, "images/hud/tools/rope_coil_big.png");
    EXPECT_EQ(shown[1].second, "-2");
    // Only a gain gets a sign added: 5 becomes "+5", while 0 stays "0".
    EXPECT_EQ(shown[2].second, "0");
    EXPECT_EQ(icons[2]->GetPosition(), Vector(-200, 100));
    // They start invisible, and the sounds follow the waits: +5 and the house's 0 at once, -2
    // after 0.5 s.
    EXPECT_EQ(icons[0]->GetColor().GetA(), 0u);
    world.Play(0.1f);
    std::vector<std::string> first = world.sounds;
    // Two pop-ups start in the same moment and the order of their sounds does not matter, so the
    // names are sorted before the comparison. The zero amount plays the "get" sound, like a loss.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"game_resource_add", "game_resource_get"}));
    // 0.4 s in all, still short of the 0.5 s wait of the second pop-up; the next 0.2 s take it
    // past.
    world.Play(0.3f);
    EXPECT_EQ(world.sounds.size(), 2u);
    world.Play(0.2f);
    ASSERT_EQ(world.sounds.size(), 3u);
    EXPECT_EQ(Last(world.sounds), "game_resource_get");
    // The icon rose and faded in.
    EXPECT_GT(icons[0]->GetColor().GetA(), 200u);
    EXPECT_LT(icons[0]->GetPosition().y, -40.0f);

    // The 0.6 s played above did not touch the delay, which is still 1.0 here: in this test it
    // counts down only through Update, 1.0 - 0.3 = 0.7.
    popUps.Update(0.3f);
    EXPECT_FLOAT_EQ(popUps.GetDelay(source), 0.7f);
    // An update longer than the remaining delay stops at 0. A negative rest would otherwise be
    // carried into the wait of the next pop-up.
    popUps.Update(5.0f);
    EXPECT_FLOAT_EQ(popUps.GetDelay(source), 0.0f);
    EXPECT_EQ(CPopUpManager::GetIconPath("something"), "images/hud/tools/something_big.png");
}

// One pop-up after its wait: it rises 40 in 0.9 s, grows to 0.75 and fades in during the first
// 0.3 s, and from 0.6 s on shrinks to 0.6 and fades out.
TEST_F(PlayServicesTest, APopUpRisesGrowsAndFadesOnItsTimeline)
{
    CPopUpManager& popUps = *world.Scene().GetPopUpManager();
    auto* source = Create<CBaseWidget>();
    source->SetPosition(Vector(100, 50));
    world.Scene().AddChild(source);
    popUps.ShowResourcePopUp("stone", 3, CPopUpManager::AT_WIDGET, source);
    CBaseWidget* icon = world.PopUpIcons().at(0);
    EXPECT_EQ(icon->GetScale(), Vector(0.5f, 0.5f, 0.0f));
    // One 0.02 s frame past the 0.3 s mark, so that the growing and fading in are finished and the
    // shrinking has not begun.
    world.Play(0.32f, 0.02f);
    EXPECT_NEAR(icon->GetScale().x, 0.75f, 0.01f);
    EXPECT_GT(icon->GetColor().GetA(), 250u);
    // The rise is even over the whole 0.9 s: after a third of it the icon is about 40 / 3 = 13.3
    // higher, near 36.7. The tolerance of 2 covers the extra frame, worth about 0.9.
    EXPECT_NEAR(icon->GetPosition().y, 50.0f - 40.0f * 0.3f / 0.9f, 2.0f);
    world.Play(0.38f, 0.02f); // 0.7 s: the shrinking has begun
    EXPECT_LT(icon->GetScale().x, 0.75f);
    EXPECT_LT(icon->GetColor().GetA(), 255u);
    world.Play(0.3f, 0.02f); // past 0.9 s
    EXPECT_NEAR(icon->GetScale().x, 0.6f, 0.01f);
    EXPECT_EQ(icon->GetColor().GetA(), 0u);
    // The full rise ends at 50 - 40 = 10; y grows downwards, so rising lowers it.
    EXPECT_NEAR(icon->GetPosition().y, 10.0f, 0.5f);
    EXPECT_NEAR(icon->GetPosition().x, 100.0f, 0.01f);
    // The faded icon stays in the scene.
    EXPECT_EQ(icon->GetParent(), world.Scene().GetSceneWidget());
}

// Three gains of one object in one moment start at 0, 0.5 and 1.0 s; a gain once the delay has
// counted down starts at once; another source has its own delay.
TEST_F(PlayServicesTest, PopUpDelaysArePerSourceAndCountDown)
{
    CPopUpManager& popUps = *world.Scene().GetPopUpManager();
    auto* mill = Create<CBaseWidget>();
    auto* farm = Create<CBaseWidget>();
    world.Scene().AddChild(mill);
    world.Scene().AddChild(farm);
    for (const char* id : {"food", "wood", "gold"})
        popUps.ShowResourcePopUp(id, 1, CPopUpManager::AT_WIDGET, mill);
    popUps.ShowResourcePopUp("iron", -1, CPopUpManager::AT_WIDGET, farm);
    // Three pop-ups at 0.5 s each leave 1.5 for a fourth one from the mill, while the farm has
    // counted only its own.
    EXPECT_FLOAT_EQ(popUps.GetDelay(mill), 1.5f);
    EXPECT_FLOAT_EQ(popUps.GetDelay(farm), 0.5f);
    // The times lie on either side of each start. At 0.1 s the mill's first and the farm's only
    // pop-up have sounded, the mill's second follows after 0.5 s and its third after 1.0 s.
    const struct
    {
        float until;
        size_t sounds;
    } steps[] = {{0.1f, 2}, {0.45f, 2}, {0.6f, 3}, {0.95f, 3}, {1.1f, 4}};
    float now = 0.0f;
    for (const auto& step : steps)
    {
        // The steps hold absolute times, so only the difference is played. The manager is updated
        // by the same amount to keep its delays in step with the pop-ups on screen.
        world.Play(step.until - now, 0.02f);
        popUps.Update(step.until - now);
        now = step.until;
        EXPECT_EQ(world.sounds.size(), step.sounds) << "at " << now;
    }
    std::vector<std::string> first(world.sounds.begin(), world.sounds.begin() + 2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"game_resource_add", "game_resource_get"}));
    // About 0.4 s is left of the mill's 1.5 s, so 2 s surely brings it to 0 and the next gain
    // starts without a wait.
    popUps.Update(2.0f);
    EXPECT_FLOAT_EQ(popUps.GetDelay(mill), 0.0f);
    popUps.ShowResourcePopUp("food", 2, CPopUpManager::AT_WIDGET, mill);
    world.Play(0.1f, 0.02f);
    EXPECT_EQ(world.sounds.size(), 5u);
    EXPECT_FLOAT_EQ(popUps.GetDelay(mill), 0.5f);
}

// A pop-up near the right edge is pulled in so that its icon stays on the screen; near the left
// edge (where its text would leave the screen) it is pushed 40 to the right.
TEST_F(PlayServicesTest, PopUpsNearTheScreenEdgesStayOnIt)
{
    CPopUpManager& popUps = *world.Scene().GetPopUpManager();
    // Scene positions are measured from the middle of the screen, so the edges lie at plus and
    // minus half its width.
    const float half = TVZ::tarvel::ui::GetWidgetScreenSize().x / 2.0f;
    auto* right = Create<CBaseWidget>();
    right->SetPosition(Vector(half - 2.0f, 0));
    auto* left = Create<CBaseWidget>();
    left->SetPosition(Vector(-half + 5.0f, 0));
    auto* middle = Create<CBaseWidget>();
    for (CBaseWidget* widget : {right, left, middle})
        world.Scene().AddChild(widget);
    popUps.ShowResourcePopUp("wood", 10, CPopUpManager::AT_WIDGET, right);
    popUps.ShowResourcePopUp("wood", 10, CPopUpManager::AT_WIDGET, left);
    popUps.ShowResourcePopUp("wood", 10, CPopUpManager::AT_WIDGET, middle);
    const auto icons = world.PopUpIcons();
    ASSERT_EQ(icons.size(), 3u);
    // The right-hand widget is 2 from the edge. An icon no wider than that would not need pulling
    // in, and the next check would say nothing about the edge rule.
    ASSERT_GT(icons[0]->GetSize().x, 2.0f);
    EXPECT_FLOAT_EQ(icons[0]->GetPosition().x, half - icons[0]->GetSize().x);
    // The push is added to the widget's own position, 5 inside the edge, so the icon ends 45
    // inside it.
    EXPECT_FLOAT_EQ(icons[1]->GetPosition().x, -half + 5.0f + 40.0f);
    EXPECT_FLOAT_EQ(icons[2]->GetPosition().x, 0.0f);
}

// A name that is neither a resource nor an item shows the picture of that name; without such a
// picture the icon has the cache's empty texture, and the pop-up runs as any other.
TEST_F(PlayServicesTest, APopUpOfAnUnknownNameShowsThePictureOfThatName)
{
    CPopUpManager& popUps = *world.Scene().GetPopUpManager();
    auto* source = Create<CBaseWidget>();
    world.Scene().AddChild(source);
    popUps.ShowResourcePopUp("moonstone", 4, CPopUpManager::AT_WIDGET, source);
    const auto shown = world.PopUps();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "images/hud/tools/moonstone_big.png");
    EXPECT_EQ(shown[0].second, "+4");
    world.Play(0.1f, 0.02f);
    EXPECT_EQ(world.sounds, std::vector<std::string>{"game_resource_add"});
    world.Play(1.0f, 0.02f);
    EXPECT_EQ(world.PopUpIcons().at(0)->GetColor().GetA(), 0u);
}

// A pop-up at the house selects the field's selected object again, so that its selector shows
// what the new counters allow.
TEST_F(PlayServicesTest, APopUpAtTheHouseRefreshesTheSelection)
{
    world.LoadObjects(R"(<objects><object id="gate"><size x="64" y="48"/><selection x="0" y="10"/>
        <needs><need id="wood" count="3"/></needs></object></objects>)");
    // The gate stands on point 1, joined to the house at point 0.
    world.AddPoints({Vector(0, 0), Vector(100, 0)});
    world.Join({{0, 1}});
    world.Field().SetHousePoint(world.Field().FindPoint(0));
    auto* gate = Create<CBasePathObject>();
    world.Place(gate, R"(<object type="gate" point="1"/>)");
    gate->Select();
    // The field keeps its own note of the selected object, apart from the gate's Select. The house
    // pop-up goes by the field's note, so both calls are needed.
    world.Field().SetSelectedObject(gate);
    ASSERT_TRUE(gate->GetOrangeSelector()->IsVisible());
    // The counter changes without a refresh of the selection; the house's pop-up brings it.
    world.Scene().GetResources().Init(0, 5, 0, 0, 0);
    // Five wood now cover the need of 3, yet the selector still shows the former answer: changing
    // counters alone does not refresh it.
    EXPECT_TRUE(gate->GetOrangeSelector()->IsVisible());
    world.Scene().GetPopUpManager()->ShowResourcePopUp("wood", 5, CPopUpManager::AT_HOUSE, nullptr);
    EXPECT_EQ(world.Field().GetSelectedObject(), gate);
    EXPECT_TRUE(gate->GetGreenSelector()->IsVisible());
    EXPECT_FALSE(gate->GetOrangeSelector()->IsVisible());
    // A pop-up at a widget leaves the selection alone.
    world.Scene().GetResources().Init(0, 0, 0, 0, 0);
    // With no wood left a refresh would turn the selector orange again, so green staying on shows
    // that none took place.
    world.Scene().GetPopUpManager()->ShowResourcePopUp("wood", -5, CPopUpManager::AT_WIDGET, gate);
    EXPECT_TRUE(gate->GetGreenSelector()->IsVisible());
}

// A mark moves freely between unready and ready until it is complete; from then on its state is
// locked.
TEST_F(PlayServicesTest, QuestMarkStates)
{
    auto* mark = Create<CQuestMark>();
    world.Scene().AddChild(mark);
    ASSERT_NE(mark->GetReadyPicture(), nullptr);
    ASSERT_NE(mark->GetUnreadyPicture(), nullptr);
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
    EXPECT_FALSE(mark->GetReadyPicture()->IsVisible());
    auto* burst = dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(mark->GetChildByTag(CQuestMark::TAG_EFFECT, false));
    ASSERT_NE(burst, nullptr);

    mark->SetReady();
    EXPECT_TRUE(mark->GetReadyPicture()->IsVisible());
    EXPECT_FALSE(mark->GetUnreadyPicture()->IsVisible());
    // Particles are the sign of a burst. The Reset below empties the emitter, so any live ones
    // found later must come from a new burst.
    const int burstCount = burst->GetLiveCount();
    EXPECT_GT(burstCount, 0);
    burst->Reset();
    mark->SetReady(); // already ready: no second burst
    EXPECT_EQ(burst->GetLiveCount(), 0);

    // The mark is hidden and disabled on purpose, to show that SetUnready also brings it back into
    // view and use.
    mark->SetVisible(false);
    mark->SetDisabled(true);
    mark->SetUnready();
    EXPECT_TRUE(mark->GetUnreadyPicture()->IsVisible());
    EXPECT_TRUE(mark->IsVisible());
    EXPECT_FALSE(mark->IsDisabled());
    // Makes the mark ready without the burst, so the emitter is still empty from the Reset above.
    mark->SetInstantReady();
    EXPECT_TRUE(mark->GetReadyPicture()->IsVisible());
    EXPECT_EQ(burst->GetLiveCount(), 0);

    mark->SetComplete();
    EXPECT_TRUE(mark->IsComplete());
    // Ignored after completion: the ready picture stays the visible one and goes on fading.
    mark->SetUnready();
    EXPECT_TRUE(mark->GetReadyPicture()->IsVisible());
    world.Play(0.5f);
    EXPECT_EQ(mark->GetReadyPicture()->GetColor().GetA(), 0u);
}

// The pictures bob 10 up and back together in 0.82 s each way; the burst comes from the ready
// picture; a complete mark fades both pictures and shrinks them, and turns ready no more.
TEST_F(PlayServicesTest, QuestMarkBobsBurstsAtItsPictureAndVanishes)
{
    auto* mark = Create<CQuestMark>();
    world.Scene().AddChild(mark);
    CBaseWidget* unready = mark->GetUnreadyPicture();
    CBaseWidget* ready = mark->GetReadyPicture();
    ASSERT_TRUE(unready && ready);
    // The resting places are noted before any time passes, because the bobbing moves the pictures
    // themselves.
    const Vector unreadyAt = unready->GetPosition();
    const Vector readyAt = ready->GetPosition();
    // Sampled just after each turn (the queue starts each step on the next frame).
    world.Play(0.9f, 0.02f);
    EXPECT_NEAR(unready->GetPosition().y, unreadyAt.y - 10.0f, 0.2f);
    EXPECT_NEAR(ready->GetPosition().y, readyAt.y - 10.0f, 0.2f);
    world.Play(0.82f, 0.02f);
    EXPECT_NEAR(unready->GetPosition().y, unreadyAt.y, 0.3f);
    EXPECT_NEAR(ready->GetPosition().y, readyAt.y, 0.3f);
    world.Play(0.82f, 0.02f); // it goes on
    EXPECT_LT(ready->GetPosition().y, readyAt.y - 8.0f);

    auto* burst = dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(mark->GetChildByTag(CQuestMark::TAG_EFFECT, false));
    ASSERT_NE(burst, nullptr);
    mark->SetReady();
    // The picture may be anywhere in its bob when the mark turns ready, so the burst takes its
    // position at that moment rather than a fixed one.
    EXPECT_EQ(burst->GetPosition(), ready->GetPosition());
    EXPECT_EQ(burst->GetLiveCount(), burst->GetPoolSize());

    // Complete while unready: SetReady and SetInstantReady change nothing any more.
    mark->SetUnready();
    EXPECT_TRUE(mark->GetUpdatable());
    burst->Reset();
    mark->SetComplete();
    mark->SetReady();
    mark->SetInstantReady();
    EXPECT_TRUE(unready->IsVisible());
    EXPECT_FALSE(ready->IsVisible());
    EXPECT_EQ(burst->GetLiveCount(), 0);
    // Completion only starts the shrinking, so before the next frame this is still the full scale,
    // of which a tenth is left at the end.
    const Vector scale = unready->GetScale();
    world.Play(0.42f, 0.02f);
    EXPECT_EQ(unready->GetColor().GetA(), 0u);
    EXPECT_EQ(ready->GetColor().GetA(), 0u);
    EXPECT_NEAR(unready->GetScale().x, scale.x * 0.1f, 0.01f);
    EXPECT_NEAR(ready->GetScale().y, scale.y * 0.1f, 0.01f);
}

// A booster is active when it is unlocked, worn and either has no cooldown or is in effect at the
// moment.
TEST_F(PlayServicesTest, BoosterActivity)
{
    CGameBoosterManager& boosters = world.Boosters();
    auto add = [&boosters](const char* id, bool unlocked, bool worn, float cooldown, int state) {
        CGameBoosterManager::SBooster booster;
        booster.id = id;
        booster.unlocked = unlocked;
        booster.worn = worn;
        booster.cooldown = cooldown;
        booster.state = state;
        booster.effect = 1.25f;
        boosters.AddBooster(booster);
    };
    add("boots", true, true, 0.0f, E_BOOSTER_CHARGING);
    add("coat", true, false, 0.0f, E_BOOSTER_CHARGING);
    add("medal", false, true, 0.0f, E_BOOSTER_CHARGING);
    add("hat", true, true, 30.0f, E_BOOSTER_READY);
    add("hands", true, true, 30.0f, E_BOOSTER_IN_EFFECT);
    // Each record fails or passes for one reason: "coat" is not worn, "medal" is locked, "hat" has
    // a cooldown and is merely ready, "hands" has the same cooldown but is in effect. "crown" has
    // no record.
    const struct
    {
        const char* id;
        bool active;
    } cases[] = {{"boots", true}, {"coat", false}, {"medal", false}, {"hat", false}, {"hands", true}, {"crown", false}};
    for (const auto& c : cases)
        EXPECT_EQ(boosters.IsBoosterActive(c.id), c.active) << c.id;
    EXPECT_FLOAT_EQ(boosters.GetBoosterEffect("boots"), 1.25f);
    // An unknown booster has the effect 0, so a caller that multiplies by the effect has to ask
    // whether it is active first.
    EXPECT_FLOAT_EQ(boosters.GetBoosterEffect("crown"), 0.0f);
    EXPECT_EQ(boosters.GetBoosters().size(), 5u); // asking made no record
}

TEST_F(PlayServicesTest, InformationPanelShowsLaterOrAtOnce)
{
    CInfoPanel& panel = world.Panel();
    int fills = 0;
    // The panel's contents are filled in by the callback when it really appears, not when Show is
    // called.
    panel.SetFillCallback([&fills, &panel] {
        ++fills;
        panel.SetCaption("filled");
    });
    // With false the panel waits before it appears: nothing at 0.4 s, filled by 0.6 s.
    panel.Show(Vector(10, 200), false);
    world.Play(0.4f);
    EXPECT_EQ(fills, 0);
    world.Play(0.2f);
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(panel.HasFillCallback()); // it runs once
    world.Play(0.3f);
    EXPECT_GT(panel.GetColor().GetA(), 200u);
    // The panel comes to rest 70 above the point it was given: 200 - 70 = 130.
    EXPECT_EQ(panel.GetPosition(), Vector(10, 130));

    panel.Hide();
    world.Play(0.3f);
    EXPECT_EQ(panel.GetColor().GetA(), 0u);

    panel.SetFillCallback([&fills] { ++fills; });
    panel.Show(Vector(), false);
    panel.Hide(); // a pending show is cancelled
    world.Play(1.0f);
    EXPECT_EQ(fills, 1);
    // With true there is no wait, so one frame is enough. The cancelled show did not use up its
    // callback, which runs now and takes the count from 1 to 2.
    panel.Show(Vector(), true);
    world.Play(0.02f);
    EXPECT_EQ(fills, 2);

    panel.ClearLines();
    // A line of this kind takes its text key from the kind, so the given text is dropped; only a
    // custom line uses the text passed in.
    panel.SetLine(0, E_INFO_LINE_NEED, "ignored");
    panel.SetLineItems(0, "wood", 3);
    panel.SetLine(1, E_INFO_LINE_CUSTOM, "custom_key");
    panel.SetLine(2, E_INFO_LINE_GIVES, "");
    // Visibility is checked after the relayout, once texts and items are all in place.
    panel.Relayout();
    EXPECT_EQ(panel.GetLines()[0].key, "info_panel_need");
    EXPECT_TRUE(panel.GetLines()[0].visible);
    EXPECT_EQ(panel.GetLines()[1].key, "custom_key");
    EXPECT_TRUE(panel.GetLines()[1].visible); // a text line stays without items
    EXPECT_FALSE(panel.GetLines()[2].visible); // a gives line without items goes
    // Seven items are offered to one line; those beyond ITEMS_PER_LINE are dropped.
    for (int i = 0; i < 7; ++i)
        panel.SetLineItems(3, "food", i);
    EXPECT_EQ(panel.GetLines()[3].items.size(), static_cast<size_t>(CInfoPanel::ITEMS_PER_LINE));
    panel.SetLine(9, E_INFO_LINE_NEED, ""); // no such line: nothing happens
}

// Names registered for objects and the contents of g_Array belong to one level. The reset has to
// clear both, or scripts of the next level would meet leftovers.
TEST_F(PlayServicesTest, ScriptApiResetsEachLevel)
{
    CGameLuaHelper& helper = CGameLuaHelper::GetInstance();
    auto* object = Create<CBasePathObject>();
    world.Layer().AddChild(object);
    helper.RegisterObject("gate", object);
    EXPECT_EQ(helper.FindByName("gate"), object);
    EXPECT_EQ(helper.FindByName("nothing"), nullptr);
    Run("g_Array.key = 1");
    helper.ResetForLevel();
    EXPECT_EQ(helper.FindByName("gate"), nullptr);
    // next gives nil only for an empty table, so this shows that the key is gone while g_Array
    // itself is still there to take new hooks.
    Run("g_Empty = next(g_Array) == nil and type(g_Array) == 'table'");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Empty"), "true");

    // The level's globals.
    Run("g_Inventory:AddItem('gem', 2)");
    EXPECT_EQ(world.Scene().GetInventory().GetItemCount("gem"), 2);
    Run("g_HasContainer = g_SceneContainer ~= nil and g_SceneContainer:GetTag() == 300");
    EXPECT_EQ(GameWorld::LuaGlobal("g_HasContainer"), "true");
    Run("g_Types = type(g_ActionManager) .. ',' .. type(g_Tasks)");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Types"), "userdata,userdata");
    Run("g_Tasks:Add(E_TASK_FOOD, 1)");
    EXPECT_EQ(world.Scene().GetTasks()->GetTasks().size(), 1u);

    // A deleted object is no longer found.
    Run("g_GameHelper:RegisterObject('gate', nil)");
    // The reset above forgot the name, so the object is registered again before it is destroyed.
    helper.RegisterObject("gate", object);
    object->Destroy();
    // The object is gone after this. The helper must answer null rather than hand scripts a
    // pointer to freed memory.
    GameWorld::Purge();
    EXPECT_EQ(helper.FindByName("gate"), nullptr);

    // The constructor gives the one helper, which the collector leaves alone.
    Run("g_Same = CGameLuaHelper() == g_GameHelper; collectgarbage()");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Same"), "true");
    Run("g_GameHelper:SetSkin('day')");
    EXPECT_EQ(world.Field().GetSkin(), "day");
}

TEST_F(PlayServicesTest, ScriptApiSetsPointsOfTheLevelOnly)
{
    CGameLuaHelper& helper = CGameLuaHelper::GetInstance();
    world.AddPoints({Vector(0, 0), Vector(10, 0), Vector(20, 0)});
    CField& field = world.Field();
    helper.SetHousePoint(field.FindPoint(0));
    helper.SetZarvokhPoint(field.FindPoint(1));
    helper.SetFinishPoint(field.FindPoint(2));
    EXPECT_EQ(field.GetHousePoint(), field.FindPoint(0));
    EXPECT_EQ(field.GetZarvokhPoint(), field.FindPoint(1));
    EXPECT_EQ(field.GetFinishPoint(), field.FindPoint(2));
    // The finish is kept in two places, as the field's finish point and as the type of the point
    // itself.
    EXPECT_EQ(field.FindPoint(2)->type, E_POINT_FINISH);
    helper.SetLadderPoint(field.FindPoint(0), false);
    EXPECT_EQ(field.FindPoint(0)->type, E_POINT_LADDER);
    // The flag chooses between the two ladder types, and a later call replaces the former type.
    // Point 0 stays the house throughout, as the check after the refusals shows.
    helper.SetLadderPoint(field.FindPoint(0), true);
    EXPECT_EQ(field.FindPoint(0)->type, E_POINT_LADDER_OTHER);
    helper.SetJumpPoint(field.FindPoint(1));
    EXPECT_EQ(field.FindPoint(1)->type, E_POINT_JUMP);

    // A point that is not one of the level's (kept from another level, say) is refused.
    SGamePoint stranger;
    // Created only now, so the two lines counted below are those of the two refused calls.
    ConsoleCapture console;
    helper.SetHousePoint(&stranger);
    // A null point is refused in the same way and does not clear the finish that is already set.
    helper.SetFinishPoint(nullptr);
    EXPECT_EQ(field.GetHousePoint(), field.FindPoint(0));
    EXPECT_EQ(field.GetFinishPoint(), field.FindPoint(2));
    EXPECT_EQ(stranger.type, E_POINT_NORMAL);
    EXPECT_EQ(console.Lines().size(), 2u);
    EXPECT_TRUE(console.HasErrors());
}

// Shutting the script manager down throws away its globals, so the classes, constants and
// g_GameHelper must all be available again in the new state.
TEST_F(PlayServicesTest, ScriptApiIsRegisteredAgainInANewScriptState)
{
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    lua.Shutdown();
    lua.Init();
    CGameLuaHelper::GetInstance().ResetForLevel();
    // The gold task is 3 while the gold counter has index 4: tasks and counters are numbered
    // separately and must not be mixed.
    Run("g_Kind = type(g_GameHelper) .. ',' .. type(E_RESOURCE_GOLD) .. ',' .. tostring(E_TASK_GOLD)");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Kind"), "userdata,number,3");
    auto* object = Create<CBasePathObject>();
    world.Layer().AddChild(object);
    object->SetResourceId("resource_wood");
    // RunScript binds "this" to the object, unlike Run above, which shows that the object's
    // methods are registered in the new state too.
    object->RunScript("g_Id = this:GetResourceId()");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Id"), "resource_wood");
}
