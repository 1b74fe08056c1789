// The path objects' work cycle: the order of the events of instant and timed work, the work
// factor, the needs checked, paid and given back, the deliveries with trophies and items, and
// the fade-out of a worked object.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "ListEnds.h"

#include "helpers/ActionQueue.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Worker.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/InfoPanel.h"
#include "play/PopUpManager.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// One record per kind of work under test. A take_time of 0 selects the instant path through
// StartWork, a positive one the timed path. "pile" mixes a counted resource with an inventory
// item, while "wood_pile" and "pricey" share a take time but differ in needs, so that rebinding an
// object from one to the other would show in any refund worked out from the record.
const char* const RECORDS = R"(<objects>
  <object id="instant" take_time="0"><size x="64" y="48"/></object>
  <object id="timed" take_time="2"><size x="64" y="48"/><progress_bar x="0" y="-40"/></object>
  <object id="pile" take_time="1">
    <size x="64" y="48"/>
    <needs><need id="wood" count="3"/><need id="inventory:rope_coil" count="1"/></needs>
  </object>
  <object id="wood_pile" take_time="2">
    <size x="64" y="48"/>
    <needs><need id="wood" count="3"/></needs>
  </object>
  <object id="pricey" take_time="2">
    <size x="64" y="48"/>
    <needs><need id="wood" count="9"/><need id="gold" count="9"/></needs>
  </object>
  <object id="resource_wood" take_time="0"><size x="64" y="48"/><gives><give id="wood" count="10"/></gives></object>
</objects>)";

// Appends a word to the script global g_Log, so that the object's hooks and its scripts write
// one sequence.
void Log(const std::string& word)
{
    // The word is pasted into a single-quoted Lua literal, so it must hold no quote or backslash.
    // The "or ''" covers the first append, when g_Log is still nil.
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Log = (g_Log or '') .. '" + word + ";'");
}

// A path object that writes its hooks down.
class CRecordingObject : public CBasePathObject
{
public:
    void OnWorkStart() override { Log("start"); }
    // The taken flag is read inside the hook, which makes the log show whether the object was
    // marked before or after completion. Instant work logs "complete(taken)", timed work plain
    // "complete".
    void OnWorkComplete() override { Log(IsTaked() ? "complete(taken)" : "complete"); }
    void OnResourcesGiven() override { Log("given"); }
};

// A path object that bars the road.
class CBlocker : public CRecordingObject
{
public:
    // Blocks whatever its state, so the road opens again only when the object is removed from the
    // field.
    bool IsBlocking() override { return true; }
};

// googletest builds a new fixture for each test, so each one has its own GameWorld. The tests that
// compare the whole log count on g_Log being unset when they start.
class WorkCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.LoadObjects(RECORDS);
        // The road's points are 0, 1 and 2: the house and the worker are at 0, Make places its
        // objects at 2, and a blocker at 1 lies between them.
        world.AddRoadOfThree();
        // In the normal game mode an order needs a free performer.
        world.Player().SetMode(GAME_MODE_NORMAL);
    }

    // The scripts text goes into the object's tag as raw attributes, so the values need double
    // quotes outside and Lua's single quotes inside. Repeated calls put further objects on the
    // same point 2, which the table-driven tests below rely on being allowed.
    CRecordingObject* Make(const std::string& type, const std::string& scripts = "")
    {
        auto* object = Create<CRecordingObject>();
        world.Place(object, "<object type=\"" + type + "\" x=\"200\" y=\"0\" point=\"2\" " + scripts + "/>");
        return object;
    }

    // A free worker at the house, so that worker orders are accepted.
    CWorker* AddWorker()
    {
        auto* worker = Create<CWorker>();
        worker->SetCurrentPoint(0);
        world.Layer().AddChild(worker);
        world.Field().GetPersons().SetWorkers({worker});
        return worker;
    }

    int Trophy(const std::string& id) { return world.Player().GetTrophies()[id].count; }

    GameWorld world;
};
} // namespace

// The whole chain has run by the time StartWork returns, with no frame played. Neither "start" nor
// "before_take" appears in the log although the script is set: instant work skips the opening
// events and goes straight to completion.
TEST_F(WorkCycleTest, InstantWorkCompletesInsideStartWork)
{
    CRecordingObject* object = Make("instant", R"(before_take="g_Log = (g_Log or '') .. 'before_take;'"
                                                  after_take="g_Log = (g_Log or '') .. 'after_take;'")");
    object->SetSecondCallback([] { Log("second"); });
    object->StartWork([] { Log("callback"); });
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "complete(taken);after_take;callback;second;");
    EXPECT_TRUE(object->IsTaked());
    EXPECT_FALSE(object->IsWorking());
    EXPECT_FALSE(object->GetCatchTouch());
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
}

// StartWork only opens the work here, and the frames that follow carry it to the end. The log is
// compared twice, once before any frame and once after completion, to pin which events belong to
// which half.
TEST_F(WorkCycleTest, TimedWorkRunsForTheTakeTime)
{
    CRecordingObject* object = Make("timed", R"(before_take="g_Log = (g_Log or '') .. 'before_take;'"
                                                after_take="g_Log = (g_Log or '') .. 'after_take;'")");
    object->SetSecondCallback([] { Log("second"); });
    int calls = 0;
    object->StartWork([&calls] {
        ++calls;
        Log("callback");
    });
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "start;before_take;");
    EXPECT_TRUE(object->IsWorking());
    EXPECT_FLOAT_EQ(object->GetTakeTime(), 2.0f);
    ASSERT_TRUE(object->GetProgressBar()->IsVisible());
    EXPECT_FLOAT_EQ(object->GetProgressBar()->GetPercent(), 0.0f);

    world.Play(1.0f);
    // The bar's percent is a fraction from 0 to 1: 1 s out of 2 s reads 0.5.
    EXPECT_NEAR(object->GetProgressBar()->GetPercent(), 0.5f, 1e-3f);
    EXPECT_FALSE(object->IsTaked());
    // 1.0 + 0.96 = 1.96 s is still short of the 2 s, and the 0.06 s after it brings the total to
    // 2.02 s. The two checks so bracket the end of the work closely.
    world.Play(0.96f);
    EXPECT_FALSE(object->IsTaked());
    world.Play(0.06f);
    // Timed work completes before the object is marked taken.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "start;before_take;complete;after_take;callback;second;");
    EXPECT_TRUE(object->IsTaked());
    EXPECT_FALSE(object->IsWorking());
    EXPECT_FLOAT_EQ(object->GetWorkTime(), 0.0f);
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
    // Another second of frames after the end must not run the callback again.
    world.Play(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(WorkCycleTest, TheFrameThatReachesTheTakeTimeExactlyCompletesTheWork)
{
    // Steps that add up to the 2 s without rounding: the last of them completes, not one later.
    for (float step : {0.25f, 0.5f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(step);
        CRecordingObject* object = Make("timed");
        object->StartWork(nullptr);
        // The steps give 8, 4, 2 and 1 frames, and the loop plays all but the last. With a step of
        // 2 s it plays none, so the single Update below does all the work. Update is called
        // directly so that the object receives exactly these steps.
        const int frames = static_cast<int>(2.0f / step);
        for (int i = 0; i + 1 < frames; ++i)
            object->Update(step);
        EXPECT_FALSE(object->IsTaked());
        EXPECT_TRUE(object->IsWorking());
        object->Update(step);
        EXPECT_TRUE(object->IsTaked());
        EXPECT_FALSE(object->IsWorking());
    }
}

// The bonus and the boots multiply, and the time needed is 2 s divided by the product: 2 * 1.5 = 3
// gives 2/3 s, the boots alone 2 / 1.5 = 1.33 s. A marker that is merely ready contributes a
// factor of 1, even though its effect is set to 2.
TEST_F(WorkCycleTest, TheWorkBonusAndTheBootsSpeedTheWorkUp)
{
    const struct
    {
        int bonusState;
        bool bootsWorn;
        float done; // seconds of frames after which the 2 s of work are complete
    } cases[] = {
        {CGameBonusManager::STATE_WORKING, false, 1.0f},
        {CGameBonusManager::STATE_WORKING, true, 2.0f / 3.0f},
        {CGameBonusManager::STATE_READY, false, 2.0f},
        {CGameBonusManager::STATE_READY, true, 2.0f / 1.5f},
    };
    CGameBoosterManager::SBooster boots;
    boots.id = "boots";
    boots.unlocked = true;
    boots.effect = 1.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bonusState) + (c.bootsWorn ? " with boots" : ""));
        CGameBonusManager::SBonusMarker* work = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK);
        work->state = c.bonusState;
        work->effect = 2.0f;
        boots.worn = c.bootsWorn;
        // The boots are added again under the same id on each pass, and the latest entry has to
        // count: the third case expects no boots right after the second wore them.
        world.Boosters().AddBooster(boots);
        EXPECT_FLOAT_EQ(CBasePathObject::GetWorkFactor(), (c.bonusState == CGameBonusManager::STATE_WORKING ? 2.0f : 1.0f) *
                                                              (c.bootsWorn ? 1.5f : 1.0f));
        CRecordingObject* object = Make("timed");
        object->StartWork(nullptr);
        // The short 0.01 s frames keep the overshoot small. For a duration of 1 s the work must be
        // unfinished at 0.95 s and complete at 1.01 s.
        world.Play(c.done - 0.05f, 0.01f);
        EXPECT_FALSE(object->IsTaked());
        world.Play(0.06f, 0.01f);
        EXPECT_TRUE(object->IsTaked());
    }
}

// The second argument of CheckNeeds chooses between only checking (true) and paying when
// everything is covered (false). The first receives what is missing.
TEST_F(WorkCycleTest, NeedsAreCheckedAndPaidWithPopUps)
{
    CRecordingObject* object = Make("pile");
    CGameResources& resources = world.Scene().GetResources();
    resources.Add(E_RESOURCE_WOOD, 2);
    world.Scene().GetInventory().AddItem("rope_coil", 1);

    // The stale entry shows that the list is replaced and not appended to. With 2 wood of 3 only
    // the missing 1 is reported, and the covered coil is not listed.
    CBasePathObject::Items missing{{"stale", 9}};
    EXPECT_FALSE(object->CheckNeeds(missing, false));
    EXPECT_EQ(missing, (CBasePathObject::Items{{"wood", 1}}));
    // Payment is all or nothing: one uncovered need leaves the 2 wood in stock and raises no
    // pop-up.
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 2);
    EXPECT_TRUE(world.PopUps().empty());

    resources.Add(E_RESOURCE_WOOD, 1);
    EXPECT_TRUE(object->CheckNeeds(missing, true));
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 3); // checking pays nothing

    EXPECT_TRUE(object->CheckNeeds(missing, false));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 0);
    EXPECT_EQ(world.Scene().GetInventory().GetItemCount("rope_coil"), 0);
    EXPECT_EQ(world.PopUps(), (std::vector<std::pair<std::string, std::string>>{{"images/hud/tools/wood_big.png", "-3"},
                                                                         {"images/hud/tools/rope_coil_big.png", "-1"}}));
    // The object remembers what the paying check took until this call hands the list over. That
    // list, not the record's needs, is what a refund has to be based on.
    EXPECT_EQ(object->TakePaidNeeds(), (CBasePathObject::Items{{"wood", 3}, {"inventory:rope_coil", 1}}));

    // A need without the item prefix names nothing: it is never covered.
    world.LoadObjects(R"(<objects><object id="pile"><needs><need id="rope_coil" count="1"/></needs></object></objects>)");
    // Five coils are in stock, yet the whole count of 1 is reported missing. The object placed
    // earlier already answers from the reloaded record.
    world.Scene().GetInventory().AddItem("rope_coil", 5);
    EXPECT_FALSE(object->CheckNeeds(missing, false));
    EXPECT_EQ(missing, (CBasePathObject::Items{{"rope_coil", 1}}));
}

// Need counts are held within a million either way before they are used, and the missing count is
// held within int.
TEST_F(WorkCycleTest, CountsAtTheEndsOfTheIntRangeNeitherWrapTheMissingCountNorThePopUp)
{
    world.LoadObjects(R"(<objects><object id="pile" take_time="1"><size x="64" y="48"/>
  <needs><need id="food" count="-2147483648"/><need id="wood" count="2147483647"/></needs></object></objects>)");
    CRecordingObject* object = Make("pile");
    CGameResources& resources = world.Scene().GetResources();
    // The wood stock is -2147483638. A need limited to 1000000 less that stock is 2148483638, just
    // above INT_MAX, so the reported count must stop at 2147483647 and not wrap to a negative one.
    resources.Init(0, INT_MIN + 10, 0, 0, 0);
    CBasePathObject::Items missing;
    EXPECT_FALSE(object->CheckNeeds(missing, false));
    EXPECT_EQ(missing, (CBasePathObject::Items{{"wood", INT_MAX}})); // a million less a stock far below zero

    resources.Init(0, 1000000, 0, 0, 0);
    // A negative need is covered by a stock of 0, and paying it adds to the stock: food goes from
    // 0 to 1000000 with a "+" pop-up, while wood falls from 1000000 to 0.
    EXPECT_TRUE(object->CheckNeeds(missing, false));
    EXPECT_EQ(world.PopUps(), (std::vector<std::pair<std::string, std::string>>{
                                  {"images/hud/tools/food_big.png", "+1000000"}, {"images/hud/tools/wood_big.png", "-1000000"}}));
    EXPECT_EQ(resources.Get(E_RESOURCE_FOOD), 1000000);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 0);
}

TEST_F(WorkCycleTest, WithCheatsAndTHeldEveryCheckSucceedsForFree)
{
    CRecordingObject* object = Make("pile");
    world.Config().SetBool("cheats", true);
    // 0x54 is the key code of T. The cheat takes both the setting and the held key, as the failing
    // check after the release shows with "cheats" still on.
    world.SetKey(0x54, true);
    CBasePathObject::Items missing;
    EXPECT_TRUE(object->CheckNeeds(missing, false));
    EXPECT_EQ(world.Scene().GetResources().Get(E_RESOURCE_WOOD), 0);
    // Nothing was paid, so nothing may be recorded either; otherwise cancelling a free order would
    // hand out goods.
    EXPECT_TRUE(object->TakePaidNeeds().empty());
    world.SetKey(0x54, false);
    EXPECT_FALSE(object->CheckNeeds(missing, true));
}

// AddAction works as a toggle for an object that already has an order: the second call removes the
// order, refunds it and returns false.
TEST_F(WorkCycleTest, ASecondOrderCancelsTheFirstAndGivesBackWhatItPaid)
{
    AddWorker();
    CRecordingObject* object = Make("wood_pile");
    CGameResources& resources = world.Scene().GetResources();
    resources.Add(E_RESOURCE_WOOD, 5);
    CGameActionManager& queue = CGameActionManager::GetInstance();
    // The queue is a single shared instance, so it is emptied first. An order left in it could
    // make the first call behave differently.
    queue.Clear();

    // Payment happens when the order is accepted, not when the work starts: 5 - 3 = 2 wood remain
    // at once.
    ASSERT_TRUE(queue.AddAction(object, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 2);
    ASSERT_NE(object->GetQueuedAction(), nullptr);
    EXPECT_EQ(object->GetQueuedAction()->paid, (CBasePathObject::Items{{"wood", 3}}));
    // Held elsewhere too (as a performer holds its order), the record outlives the cancel.
    const std::shared_ptr<SGameAction> held = object->GetQueuedAction();
    EXPECT_TRUE(queue.HasAction(object));

    // The boots rebind the record meanwhile: the cancel still gives back the 3 wood paid.
    object->SetResourceId("pricey");
    object->UpdateRequirements();
    // False is also the answer to a refused order, so the lines below tell a cancel apart by the
    // refund, the empty queue and the sound.
    EXPECT_FALSE(queue.AddAction(object, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 5);
    EXPECT_EQ(resources.Get(E_RESOURCE_GOLD), 0);
    EXPECT_FALSE(queue.HasAction(object));
    EXPECT_EQ(Last(world.sounds), "game_queue_remove");
    EXPECT_EQ(Last(world.PopUps()), (std::pair<std::string, std::string>{"images/hud/tools/wood_big.png", "+3"}));
    // Nothing is given back twice.
    EXPECT_TRUE(held->paid.empty());
    object->RefundNeeds();
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 5);
    object->RefundNeeds(held->paid);
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 5);
}

// Each refusal is set up so that only one condition fails: first the worker, then the road, then
// the wood. Every one has to be decided before payment, or the stock would drop without an order
// to show for it.
TEST_F(WorkCycleTest, RefusedOrdersPayNothing)
{
    CRecordingObject* object = Make("wood_pile");
    CGameResources& resources = world.Scene().GetResources();
    resources.Add(E_RESOURCE_WOOD, 5);
    CGameActionManager& queue = CGameActionManager::GetInstance();
    queue.Clear();
    // No free worker.
    EXPECT_FALSE(queue.AddAction(object, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 5);
    AddWorker();

    // An object on point 1 bars the only road; it pulses to show it.
    auto* blocker = Create<CBlocker>();
    world.Place(blocker, R"(<object type="instant" x="100" y="0" point="1"/>)");
    EXPECT_FALSE(queue.AddAction(object, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 5);
    world.Play(0.15f, 0.01f);
    EXPECT_LT(blocker->GetObjectContainer()->GetColor().GetG(), 150u);
    // The road must be open again here, or the next refusal could come from the blocker and say
    // nothing about the wood.
    world.Field().RemoveObject(blocker);

    // Not enough wood: the shortfall lists what is missing.
    resources.Spend(E_RESOURCE_WOOD, 4);
    EXPECT_FALSE(queue.AddAction(object, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), 1);
    EXPECT_EQ(queue.GetShortfall(), (CGameActionManager::Shortfall{{"wood", 2}}));
    EXPECT_FALSE(queue.HasAction(object));
}

// Each row is one delivery, and the checks compare with the values before it because stock,
// inventory and trophies carry over from row to row.
TEST_F(WorkCycleTest, DeliveriesAdvanceTrophiesAndFillTheInventory)
{
    // Trophies advance only in the larger edition, so the trophy columns depend on this call.
    world.SetLargerEdition(true);
    const struct
    {
        CBasePathObject::Items gives;
        int index;                      // the counter that grows, or -1
        std::vector<const char*> trophies; // advanced by the count
        const char* item;               // the inventory item that grows, or null
        bool popUp;
    } cases[] = {
        {{{"food", 5}}, E_RESOURCE_FOOD, {"trophy_5", "trophy_12"}, nullptr, true},
        {{{"wood", 4}}, E_RESOURCE_WOOD, {"trophy_6", "trophy_13"}, nullptr, true},
        {{{"stone", 3}}, E_RESOURCE_STONE, {"trophy_7", "trophy_14"}, nullptr, true},
        {{{"gold", 2}}, E_RESOURCE_GOLD, {"trophy_8", "trophy_15"}, nullptr, true},
        {{{"iron", 6}}, E_RESOURCE_IRON, {}, nullptr, true},
        {{{"inventory:rope_coil", 2}}, -1, {}, "rope_coil", true},
        {{{"rope_coil", 2}}, -1, {}, nullptr, false},
    };
    const char* const allTrophies[] = {"trophy_5", "trophy_6", "trophy_7", "trophy_8",
                                       "trophy_12", "trophy_13", "trophy_14", "trophy_15"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gives.front().first);
        CRecordingObject* object = Make("instant", R"(store="g_Log = (g_Log or '') .. 'store;'")");
        // The override is passed by address, so the list has to outlive the delivery. The rows
        // live until the test ends.
        object->SetGivesOverride(&c.gives);
        std::map<std::string, int> before;
        for (const char* id : allTrophies)
            before[id] = Trophy(id);
        const int counter = c.index >= 0 ? world.Scene().GetResources().Get(c.index) : 0;
        const int items = c.item ? world.Scene().GetInventory().GetItemCount(c.item) : 0;
        const size_t popUps = world.PopUps().size();
        // The log is emptied for each row, so every delivery is compared with the same text. Even
        // the last row, whose id lacks the "inventory:" prefix and delivers nothing, must run the
        // store script and then the hook.
        TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Log = ''");

        object->GiveResources(nullptr);

        const int count = c.gives.front().second;
        if (c.index >= 0)
        {
            EXPECT_EQ(world.Scene().GetResources().Get(c.index), counter + count);
        }
        if (c.item)
        {
            EXPECT_EQ(world.Scene().GetInventory().GetItemCount(c.item), items + count);
        }
        // All eight trophies are looked at, not only those listed in the row, so that one
        // advancing by mistake fails too.
        for (const char* id : allTrophies)
        {
            const bool advanced = std::find_if(c.trophies.begin(), c.trophies.end(), [id](const char* t) {
                                      return std::string(t) == id;
                                  }) != c.trophies.end();
            EXPECT_EQ(Trophy(id), before[id] + (advanced ? count : 0)) << id;
        }
        EXPECT_EQ(world.PopUps().size(), popUps + (c.popUp ? 1u : 0u));
        EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "store;given;");
    }
}

TEST_F(WorkCycleTest, PopUpsOfADeliveryStartAtThePerformerOrAtTheHouse)
{
    CRecordingObject* object = Make("instant");
    const CBasePathObject::Items gives{{"food", 1}, {"wood", 2}};
    object->SetGivesOverride(&gives);
    // The house point is moved to an unusual place, so an icon found there can only have taken its
    // position from point 0. A null performer selects that place.
    world.Field().FindPoint(0)->position = Vector(-300, 50);
    object->GiveResources(nullptr);
    auto* performer = Create<CWorker>();
    performer->SetPosition(Vector(70, -20));
    world.Layer().AddChild(performer);
    object->GiveResources(performer);
    std::vector<Vector> places;
    // The pop-up icons are picked out of the scene's children by their texture path. The order of
    // the children gives the order of creation: two from the house, then two from the performer.
    for (CBaseWidget* child : world.Scene().GetChildren())
    {
        if (auto* icon = dynamic_cast<CImageWidget*>(child); icon && icon->GetTextureName().find("tools/") != std::string::npos)
            places.push_back(icon->GetPosition());
    }
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0], Vector(-300, 50));
    EXPECT_EQ(places[1], Vector(-300, 50));
    EXPECT_EQ(places[2], Vector(70, -20));
    EXPECT_EQ(places[3], Vector(70, -20));
    // One source's pop-ups start 0.5 s apart: the house's second waits 0.5 s.
    EXPECT_FLOAT_EQ(world.Scene().GetPopUpManager()->GetDelay(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(world.Scene().GetPopUpManager()->GetDelay(performer), 1.0f);
}

TEST_F(WorkCycleTest, TheStoreTextRunsWhenNothingIsGiven)
{
    CRecordingObject* object = Make("instant", R"(store="g_Log = (g_Log or '') .. 'store;'")");
    object->GiveResources(nullptr);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "store;given;");
    // A list passed directly is delivered without an override or gives in the record, and it goes
    // through the same store script and hook.
    object->GiveResourceList({{"gold", 3}});
    EXPECT_EQ(world.Scene().GetResources().Get(E_RESOURCE_GOLD), 3);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Log"), "store;given;store;given;");
}

// The edition affects only the trophies: the 5 food still arrive.
TEST_F(WorkCycleTest, WithoutTheLargerEditionNoTrophyAdvances)
{
    world.SetLargerEdition(false);
    CRecordingObject* object = Make("instant");
    const CBasePathObject::Items gives{{"food", 5}};
    object->SetGivesOverride(&gives);
    object->GiveResources(nullptr);
    EXPECT_EQ(world.Scene().GetResources().Get(E_RESOURCE_FOOD), 5);
    EXPECT_EQ(Trophy("trophy_5"), 0);
}

TEST_F(WorkCycleTest, ATakenPileFadesAwayAndStaysOnTheField)
{
    CBasePathObject* pile = world.Place(R"(<object type="resource_wood" x="200" y="0" point="2"/>)");
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->IsBlocking());
    pile->Take();
    EXPECT_TRUE(pile->IsTaked());
    // The object stops blocking and catching touches as soon as it is taken, before the fade has
    // played a frame, so the road does not wait for the animation.
    EXPECT_FALSE(pile->IsBlocking());
    EXPECT_FALSE(pile->GetCatchTouch());
    ASSERT_NE(pile->GetPendingHide(), nullptr);
    float biggest = 0.0f;
    // 30 frames of 0.02 s make 0.6 s, enough for the whole animation. The scale is sampled after
    // every frame because its peak lies in the middle, and the 0.02 tolerance allows for a peak
    // that falls between two frames.
    for (int frame = 0; frame < 30; ++frame)
    {
        world.Play(0.02f, 0.02f);
        biggest = std::max(biggest, pile->GetScale().x);
    }
    // It grew a little, then shrank while it faded.
    EXPECT_NEAR(biggest, 1.2f, 0.02f);
    EXPECT_NEAR(pile->GetScale().x, 0.8f, 1e-3f);
    EXPECT_EQ(pile->GetColor().GetA(), 0u);
    EXPECT_EQ(pile->GetPendingHide(), nullptr);
    // Hiding ends with a transparent object that still belongs to the layer, so pointers to it
    // stay valid after the fade.
    EXPECT_EQ(pile->GetParent(), &world.Layer());
    EXPECT_FALSE(pile->IsDestroyed());
}

TEST_F(WorkCycleTest, WorkStartingOnTheSelectedObjectDeselectsIt)
{
    CRecordingObject* object = Make("timed");
    object->Select();
    ASSERT_EQ(world.Field().GetSelectedObject(), object);
    object->StartWork(nullptr);
    EXPECT_EQ(world.Field().GetSelectedObject(), nullptr);
    EXPECT_FALSE(object->GetOrangeSelector()->IsVisible());
    EXPECT_FALSE(object->GetGreenSelector()->IsVisible());
    // Selecting an object schedules its info panel, so the deselection has to cancel that as well,
    // or the panel would open for an object no longer selected.
    EXPECT_FALSE(world.Panel().IsShowPending());
}

// Starting work closes the panel only when no object is selected. Otherwise the panel belongs to
// the selected object, and work elsewhere must not touch it.
TEST_F(WorkCycleTest, WorkOnAnotherObjectLeavesTheSelectedObjectsPanelOpen)
{
    CRecordingObject* selected = Make("wood_pile");
    selected->Select();
    ASSERT_TRUE(world.Panel().IsShowPending());
    CRecordingObject* other = Make("timed");
    other->StartWork(nullptr);
    EXPECT_EQ(world.Field().GetSelectedObject(), selected);
    EXPECT_TRUE(world.Panel().IsShowPending());
    world.Play(0.7f);
    EXPECT_EQ(world.Panel().GetColor().GetA(), 255u);
    // With nothing selected, work that starts closes the panel.
    selected->Deselect(true);
    // The panel must still be opaque at this point, or the check for 0 at the end would prove
    // nothing.
    ASSERT_EQ(world.Panel().GetColor().GetA(), 255u);
    Make("timed")->StartWork(nullptr);
    world.Play(0.5f);
    EXPECT_EQ(world.Panel().GetColor().GetA(), 0u);
}

TEST_F(WorkCycleTest, ACompletionOrADeliveryRefreshesTheSelectedObjectsSelector)
{
    // The selected pile needs 3 wood: orange without them, green once they are there, each time
    // a work completes (instant or timed), goods arrive, or the panel shows an object's gives.
    const struct
    {
        const char* name;
        std::function<void()> event;
    } cases[] = {
        {"instant work", [this] { Make("instant")->StartWork(nullptr); }},
        {"timed work",
         [this] {
             Make("timed")->StartWork(nullptr);
             world.Play(2.1f);
         }},
        {"a delivery", [this] { Make("instant")->GiveResourceList({}); }},
        {"the panel",
         [this] { Make("resource_wood")->FillInfoPanel(world.Panel()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameResources& resources = world.Scene().GetResources();
        // Back to no wood, since the previous pass left 3 and the new pile would otherwise start
        // out green.
        resources.Init(0, 0, 0, 0, 0);
        CRecordingObject* selected = Make("wood_pile");
        selected->Select();
        ASSERT_TRUE(selected->GetOrangeSelector()->IsVisible());
        // Counters set directly, as a level start sets them: nothing is refreshed by that.
        resources.Init(0, 3, 0, 0, 0);
        // Orange although the 3 wood are there: this shows that the change to green below comes
        // from the event and not from the counters.
        ASSERT_TRUE(selected->GetOrangeSelector()->IsVisible());
        c.event();
        EXPECT_EQ(world.Field().GetSelectedObject(), selected);
        EXPECT_TRUE(selected->GetGreenSelector()->IsVisible());
        EXPECT_FALSE(selected->GetOrangeSelector()->IsVisible());
        selected->Deselect(false);
    }
}

TEST_F(WorkCycleTest, ResetWorkStopsWithoutCompleting)
{
    CRecordingObject* object = Make("timed");
    object->StartWork(nullptr);
    world.Play(1.0f);
    object->ResetWork();
    EXPECT_FALSE(object->IsWorking());
    EXPECT_FLOAT_EQ(object->GetWorkTime(), 0.0f);
    EXPECT_FALSE(object->GetProgressBar()->IsVisible());
    // With the 1 s already worked, 3 more seconds would pass the 2 s if the work were only paused,
    // and also if it had restarted from zero.
    world.Play(3.0f);
    EXPECT_FALSE(object->IsTaked());
}
