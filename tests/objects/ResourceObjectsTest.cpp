// The resource objects: each type's class, picture and order; the box's kinds and clips; the
// fruit tree's cycle.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "ListEnds.h"

#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "level/PathObjectFactory.h"
#include "objects/BerryObject.h"
#include "objects/BoxObject.h"
#include "objects/FeatherObject.h"
#include "objects/FoodObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/GoldObject.h"
#include "objects/IronObject.h"
#include "objects/LightningObject.h"
#include "objects/MushroomObject.h"
#include "objects/SandObject.h"
#include "objects/ScarecrowSuit.h"
#include "objects/SpringObject.h"
#include "objects/StoneObject.h"
#include "objects/WoodObject.h"
#include "persons/Worker.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/InfoPanel.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <sstream>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// take_time is the length of the work in seconds, and the tests lean on these values. A box takes
// 1 s, so playing 1.05 s finishes it. The tree takes 1.5 s, longer than its carry clip, so the end
// of the clip and the end of the work can be told apart. The simple piles have no record here, and
// their test checks nothing that would come from one.
const char* const RECORDS = R"(<objects>
  <object id="resource_food_tree" take_time="1.5"><size x="80" y="100"/></object>
  <object id="box_resource_gold" take_time="1"><size x="56" y="48"/><gives><give id="gold" count="8"/></gives></object>
  <object id="box_resource_wood" take_time="1"><size x="56" y="48"/></object>
  <object id="box_resource_rope" take_time="1"><size x="56" y="48"/></object>
  <object id="box_resource_stone" take_time="1"><size x="56" y="48"/></object>
  <object id="box_resource_iron" take_time="1"><size x="56" y="48"/></object>
</objects>)";

// GoogleTest builds a new fixture, and so a new world, for each test. The managers reached through
// GetInstance are singletons that outlive it, so what a test leaves in them has to be reset by
// hand.
class ResourceObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.LoadObjects(RECORDS);
        // One join is enough: the house and the worker are at point 0 and Place puts objects at
        // point 1, so the worker has a road to whatever a test orders.
        world.AddPoints({Vector(0, 0), Vector(100, 0)});
        world.Join({{0, 1}});
        world.Field().SetHousePoint(world.Field().FindPoint(0));
        world.Player().SetMode(GAME_MODE_NORMAL);
        auto* worker = Create<CWorker>();
        worker->SetCurrentPoint(0);
        world.Layer().AddChild(worker);
        world.Field().GetPersons().SetWorkers({worker});
        // Orders left by an earlier test would still sit in the singleton and could be mistaken
        // for those of this test.
        CGameActionManager::GetInstance().Clear();
    }

    // The extra text is pasted into the element as it stands, so it must be well-formed attributes
    // such as box_type="3". Each object goes to point 1, and a test that places several stacks
    // them there.
    CBasePathObject* Place(const std::string& type, const std::string& extra = "")
    {
        return world.Place("<object type=\"" + type + "\" x=\"100\" y=\"0\" point=\"1\" " + extra + "/>");
    }

    // The texture of a clip's part.
    static std::string PartTexture(const CClipWidget* clip, const char* part)
    {
        // A missing clip, part or picture gives an empty name, so the comparison in the test fails
        // with a readable message instead of a crash on a null pointer.
        const CClipWidget* found = clip ? clip->FindPart(part) : nullptr;
        return found && found->GetPicture() ? found->GetPicture()->GetTextureName() : "";
    }

    GameWorld world;
};
} // namespace

TEST_F(ResourceObjectsTest, EachSimpleResourceHasItsClassPictureAndOrder)
{
    struct Case
    {
        const char* type;
        // A class cannot be stored in a table, so each row carries a small function with its own
        // dynamic_cast. A wrong class makes the cast give null and the row fails.
        std::function<bool(CBasePathObject*)> isClass;
        const char* picture; // on the skin "night"
    };
    // Lightning and sand expect the picture of the day folder although the skin is night. The
    // other ten follow the skin.
    const Case cases[] = {
        {"resource_berry", [](CBasePathObject* o) { return dynamic_cast<CBerryObject*>(o) != nullptr; },
         "images/elements/night/resources/berry.png"},
        {"resource_feather", [](CBasePathObject* o) { return dynamic_cast<CFeatherObject*>(o) != nullptr; },
         "images/elements/night/resources/feather.png"},
        {"resource_food", [](CBasePathObject* o) { return dynamic_cast<CFoodObject*>(o) != nullptr; },
         "images/elements/night/resources/food.png"},
        {"resource_gold", [](CBasePathObject* o) { return dynamic_cast<CGoldObject*>(o) != nullptr; },
         "images/elements/night/resources/gold.png"},
        {"resource_iron", [](CBasePathObject* o) { return dynamic_cast<CIronObject*>(o) != nullptr; },
         "images/elements/night/resources/iron.png"},
        {"resource_lightning", [](CBasePathObject* o) { return dynamic_cast<CLightningObject*>(o) != nullptr; },
         "images/elements/day/resources/lightning.png"},
        {"resource_mushroom", [](CBasePathObject* o) { return dynamic_cast<CMushroomObject*>(o) != nullptr; },
         "images/elements/night/resources/mushroom.png"},
        {"resource_sand", [](CBasePathObject* o) { return dynamic_cast<CSandObject*>(o) != nullptr; },
         "images/elements/day/resources/sand.png"},
        {"resource_scarecrow_suit", [](CBasePathObject* o) { return dynamic_cast<CScarecrowSuit*>(o) != nullptr; },
         "images/elements/night/resources/scarecrow_suit.png"},
        {"resource_spring", [](CBasePathObject* o) { return dynamic_cast<CSpringObject*>(o) != nullptr; },
         "images/elements/night/resources/spring.png"},
        {"resource_stone", [](CBasePathObject* o) { return dynamic_cast<CStoneObject*>(o) != nullptr; },
         "images/elements/night/resources/stone.png"},
        {"resource_wood", [](CBasePathObject* o) { return dynamic_cast<CWoodObject*>(o) != nullptr; },
         "images/elements/night/resources/wood.png"},
    };
    // The skin is set before the first object is placed, as the picture is read right after
    // placing and nothing later refreshes it.
    world.Field().SetSkin("night");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CBasePathObject* object = Place(c.type);
        // An assertion leaves the whole test, not just this row, which is needed because the lines
        // below use the pointer.
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(object));
        EXPECT_EQ(object->GetResourceId(), c.type);
        EXPECT_EQ(object->GetConfigKey(), c.type);
        // This cast is unchecked: it relies on each class in the table deriving from
        // CSimpleResourceObject. A type added to the table must keep to that or the picture lines
        // read a wrong object.
        auto* pile = static_cast<CSimpleResourceObject*>(object);
        ASSERT_NE(pile->GetPicture(), nullptr);
        EXPECT_EQ(pile->GetPicture()->GetTextureName(), c.picture);
        EXPECT_EQ(pile->GetPicture()->GetParent(), object->GetObjectContainer());
        // Food is the one type whose container catches touches. For the other eleven rows the
        // comparison yields false and the container must not catch any.
        EXPECT_EQ(object->GetObjectContainer()->GetCatchTouch(), std::string(c.type) == "resource_food");
        EXPECT_TRUE(object->IsBlocking());

        // A click orders a worker to take it (kind 0).
        object->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
        const std::shared_ptr<SGameAction> order = object->GetQueuedAction();
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->kind, E_ACTION_TAKE_RESOURCE);
        EXPECT_EQ(order->performer, E_PERFORMER_WORKER);
        // The rows share one world and one worker, so the order is withdrawn before the next pile
        // is placed. It also leaves the pile without an order when it is taken directly below.
        CGameActionManager::GetInstance().CancelQueuedAction(object);

        // Taken, it no longer blocks and fades away.
        object->Take();
        EXPECT_FALSE(object->IsBlocking());
        EXPECT_NE(object->GetPendingHide(), nullptr);
    }
}

TEST_F(ResourceObjectsTest, TheDaySkinHasItsOwnPictures)
{
    // The other half of the skin rule: the same type gives a picture from the day folder, so the
    // folder name comes from the skin and not from the type.
    world.Field().SetSkin("day");
    auto* wood = static_cast<CSimpleResourceObject*>(Place("resource_wood"));
    EXPECT_EQ(wood->GetPicture()->GetTextureName(), "images/elements/day/resources/wood.png");
}

TEST_F(ResourceObjectsTest, TheBoxKindChoosesClipsAndRecord)
{
    // The kind is read as a number from text, so "0x4" counts as hexadecimal and gives 4. A kind
    // outside 0 to 4 is kept as read, and just the texture and the record fall back. For "9" the
    // box reports kind 9 but shows the wood clip and uses box_resource_wood. The null row leaves
    // the attribute out and gets kind 0. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    const struct
    {
        const char* boxType;
        int kind;
        const char* texture;
        const char* key;
    } cases[] = {
        {"0", 0, "images/clip/box_wood.png", "box_resource_wood"},
        {"1", 1, "images/clip/box_stone.png", "box_resource_stone"},
        {"2", 2, "images/clip/box_iron.png", "box_resource_iron"},
        {"3", 3, "images/clip/box_gold.png", "box_resource_gold"},
        {"0x4", 4, "images/clip/box_rope.png", "box_resource_rope"},
        // Any other kind takes the names of kind 0.
        {"5", 5, "images/clip/box_wood.png", "box_resource_wood"},
        {"9", 9, "images/clip/box_wood.png", "box_resource_wood"},
        {"-1", -1, "images/clip/box_wood.png", "box_resource_wood"},
        {"-2147483648", -2147483647 - 1, "images/clip/box_wood.png", "box_resource_wood"},
        {nullptr, 0, "images/clip/box_wood.png", "box_resource_wood"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.boxType ? c.boxType : "absent");
        // The capture is made anew for each row and before the box is placed, so an error printed
        // while loading counts against the row that caused it.
        ConsoleCapture console;
        auto* box = dynamic_cast<CBoxObject*>(Place("resource_box", c.boxType ? std::string("box_type=\"") + c.boxType + "\"" : ""));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetBoxType(), c.kind);
        EXPECT_EQ(PartTexture(box->GetIdleClip(), "body"), c.texture);
        EXPECT_EQ(PartTexture(box->GetCarryClip(), "body"), c.texture);
        EXPECT_EQ(box->GetConfigKey(), c.key);
        // Addresses are compared, not contents: the box must point at the shared record itself.
        EXPECT_EQ(box->GetConfig(), &CObjectsConfig::GetInstance().GetRecord(c.key));
        EXPECT_TRUE(box->GetIdleClip()->IsVisible());
        EXPECT_FALSE(box->GetIdleClip()->IsStopped());
        EXPECT_FALSE(box->GetCarryClip()->IsVisible());
        // The carry clip runs forward once, so it comes to an end, and it stays hidden until the
        // work starts. Meanwhile the idle clip is the visible one and is running.
        EXPECT_EQ(box->GetCarryClip()->GetPlayMode(), AnimationType_ForwardOnce);
        EXPECT_FALSE(console.HasErrors());
    }
}

TEST_F(ResourceObjectsTest, ABoxIsClearedAndSavesItsKind)
{
    auto* box = static_cast<CBoxObject*>(Place("resource_box", "box_type=\"3\""));
    box->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    ASSERT_NE(box->GetQueuedAction(), nullptr);
    // Unlike the simple piles, whose click gives a take order, a box is ordered to be cleared like
    // an obstacle.
    EXPECT_EQ(box->GetQueuedAction()->kind, E_ACTION_CLEAR_OBSTACLE);

    box->OnHit();
    EXPECT_EQ(Last(world.sounds), "game_hit_pick_wood");

    // The work is started by hand with no person, which is enough to swap the idle clip for the
    // carry clip and to run the timer.
    box->StartWork(nullptr);
    EXPECT_FALSE(box->GetIdleClip()->IsVisible());
    EXPECT_TRUE(box->GetCarryClip()->IsVisible());
    EXPECT_FALSE(box->GetCarryClip()->IsStopped());
    // The extra 0.05 s over the 1 s of work leaves room for the last frame step.
    world.Play(1.05f);
    EXPECT_TRUE(box->IsTaked());
    EXPECT_FALSE(box->IsBlocking());
    EXPECT_NE(box->GetPendingHide(), nullptr);

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("object");
    box->Save(node);
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    // The match is exact, down to the order of the attributes: the shared ones come first, empty
    // texts included, and box_type comes last. The type and the position are not written by Save.
    EXPECT_EQ(text.str(), R"(<object flip="false" init="" click="" before_take="" hit="" after_take="" store="" box_type="3"/>)");
}

TEST_F(ResourceObjectsTest, TheCarryClipPlaysAtTheWorkFactor)
{
    CGameBoosterManager::SBooster boots;
    boots.id = "boots";
    boots.unlocked = true;
    boots.worn = true;
    boots.effect = 1.5f;
    world.Boosters().AddBooster(boots);
    // A charging bonus must not count yet, so the first reading shows the boots alone: 1.5.
    CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK)->state = CGameBonusManager::STATE_CHARGING;
    auto* box = static_cast<CBoxObject*>(Place("resource_box"));
    box->StartWork(nullptr);
    world.Play(0.1f);
    EXPECT_FLOAT_EQ(box->GetCarryClip()->GetSpeed(), 1.5f);
    CGameBonusManager::SBonusMarker* work = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK);
    work->state = CGameBonusManager::STATE_WORKING;
    work->effect = 2.0f;
    world.Play(0.1f);
    // The booster and the working bonus multiply: 1.5 times 2.0 gives 3.0. The clip was already
    // playing when the bonus changed, so the speed is taken anew during play and not fixed at the
    // start of the work.
    EXPECT_FLOAT_EQ(box->GetCarryClip()->GetSpeed(), 3.0f);
}

TEST_F(ResourceObjectsTest, InTheEditorTheBoxKindSteps)
{
    auto* box = static_cast<CBoxObject*>(Place("resource_box"));
    // The kinds form a ring of 0 to 4: stepping back from 0 gives 4, and the step forward from 4
    // gives 0 again.
    box->PrevBoxType();
    EXPECT_EQ(box->GetBoxType(), 4);
    EXPECT_EQ(PartTexture(box->GetIdleClip(), "body"), "images/clip/box_rope.png");
    box->NextBoxType();
    EXPECT_EQ(box->GetBoxType(), 0);
    box->NextBoxType();
    EXPECT_EQ(box->GetBoxType(), 1);
    EXPECT_EQ(PartTexture(box->GetCarryClip(), "body"), "images/clip/box_stone.png");
    // Only the clips change: the record stays that of the kind loaded.
    EXPECT_EQ(box->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("box_resource_wood"));
    // The old clips are gone from the container.
    int clips = 0;
    // A destroyed widget may still be listed among the children, so it is skipped. Two are left,
    // one idle and one carry clip, although three steps each replaced the pair.
    for (CBaseWidget* child : box->GetObjectContainer()->GetChildren())
        clips += dynamic_cast<CClipWidget*>(child) && !child->IsDestroyed() ? 1 : 0;
    EXPECT_EQ(clips, 2);
}

TEST_F(ResourceObjectsTest, TheFruitTreeRipensAgainAfterEachHarvest)
{
    auto* tree = dynamic_cast<CFoodTreeObject*>(Place("resource_food_tree", R"(click="g_Clicks = (g_Clicks or 0) + 1")"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsRipe());
    EXPECT_TRUE(tree->IsBlocking());

    // Ripe: a click orders a harvest.
    tree->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    ASSERT_NE(tree->GetQueuedAction(), nullptr);
    EXPECT_EQ(tree->GetQueuedAction()->kind, E_ACTION_HARVEST);
    // The order is dropped because the harvest is driven by hand from here. Left in place, it
    // would also spoil the later check that a click on the growing tree queues nothing.
    CGameActionManager::GetInstance().RemoveAction(tree->GetQueuedAction().get());

    // Picked: it stays clickable and blocking while the carry clip plays.
    tree->StartWork(nullptr);
    EXPECT_TRUE(tree->GetCatchTouch());
    EXPECT_FALSE(tree->IsTaked());
    EXPECT_TRUE(tree->IsBlocking());
    EXPECT_FALSE(tree->GetIdleClip()->IsVisible());
    EXPECT_TRUE(tree->GetCarryClip()->IsVisible());
    EXPECT_FALSE(tree->IsRipe());

    // The work (1.5 s) ends before the carry clip (1 s per its file, at speed 1): taken.
    world.Play(1.02f);
    // At 1.02 s the carry clip has run out and the grow clip has taken its place, while the work
    // still has about 0.48 s to go. Growing thus starts before the tree counts as taken.
    EXPECT_TRUE(tree->GetGrowClip()->IsVisible());
    EXPECT_FALSE(tree->GetCarryClip()->IsVisible());
    // Together 1.52 s have been played, just past the 1.5 s of work, so the tree turns taken here.
    world.Play(0.5f);
    EXPECT_TRUE(tree->IsTaked());
    EXPECT_FALSE(tree->IsBlocking());

    // Growing: no order is asked for and the needs are never covered, but the click text runs.
    // Not even a refusal: no message, no sound.
    CBasePathObject::Items missing;
    EXPECT_FALSE(tree->CheckNeeds(missing, true));
    // The sounds are emptied and the panel hidden first, so that anything found after the click
    // must come from the click.
    world.sounds.clear();
    world.Panel().Hide();
    tree->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    EXPECT_EQ(tree->GetQueuedAction(), nullptr);
    EXPECT_FALSE(CGameActionManager::GetInstance().HasAction(tree));
    EXPECT_TRUE(world.sounds.empty()) << First(world.sounds);
    EXPECT_FALSE(world.Panel().IsShowPending());
    tree->Select();
    // Orange marks a selected object whose needs are not covered, which matches CheckNeeds giving
    // false while the tree grows.
    EXPECT_TRUE(tree->GetOrangeSelector()->IsVisible());

    // Grown (4 s): ripe, not taken, clickable, and the selector turns green.
    world.Play(3.6f);
    // In all 1.02 + 0.5 + 3.6 = 5.12 s have been played. The grow clip began at about 1 s and
    // lasts 4 s, so it ended roughly 0.1 s ago.
    EXPECT_TRUE(tree->IsRipe());
    EXPECT_FALSE(tree->GetGrowClip()->IsVisible());
    EXPECT_FALSE(tree->IsTaked());
    EXPECT_TRUE(tree->GetCatchTouch());
    // The tree is not selected again: the selection made while it grew is still there and changes
    // colour by itself.
    EXPECT_TRUE(tree->GetGreenSelector()->IsVisible());
    EXPECT_FALSE(tree->GetOrangeSelector()->IsVisible());
    EXPECT_TRUE(tree->CheckNeeds(missing, true));
    tree->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    // The cycle is closed: a ripe tree takes orders just as it did at the start.
    EXPECT_NE(tree->GetQueuedAction(), nullptr);
}
