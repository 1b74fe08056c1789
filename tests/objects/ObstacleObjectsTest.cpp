// The obstacles: each type's class, look, record, order and hit sound; the two clip switches and
// the carry speed; the acid's timing; the emitter bursts; how each one ends; the bridges' looks.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "ListEnds.h"

#include "core/Random.h"
#include "editor/SceneEditor.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "objects/AcidGVObject.h"
#include "objects/AcidObject.h"
#include "objects/BoulderGoldObject.h"
#include "objects/BoulderObject.h"
#include "objects/BreakdownObject.h"
#include "objects/BridgeObject.h"
#include "objects/CobbleObject.h"
#include "objects/DeadTreeObject.h"
#include "objects/FoottrapObject.h"
#include "objects/GarlicObject.h"
#include "objects/GrassObject.h"
#include "objects/MirrorObject.h"
#include "objects/PitObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/PrickleObject.h"
#include "objects/QuicksandObject.h"
#include "objects/RockObject.h"
#include "objects/SnagObject.h"
#include "objects/StruchokObject.h"
#include "objects/SwampObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/Master.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "profiles/RunnerPlayer.h"
#include "ui/AnimationType.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// Records of every key the tests bind: no needs, so that every order is paid.
const char* const RECORDS = R"(<objects>
  <object id="obstacle_boulder" take_time="2"><size x="96" y="80"/></object>
  <object id="obstacle_boulder_booster" take_time="1"><size x="96" y="80"/></object>
  <object id="obstacle_cobble" take_time="4"><size x="84" y="54"/></object>
  <object id="obstacle_rock" take_time="4"><size x="75" y="96"/></object>
  <object id="obstacle_dead_tree" take_time="4"><size x="80" y="120"/></object>
  <object id="obstacle_snag" take_time="4"><size x="78" y="63"/></object>
  <object id="obstacle_boulder_gold" take_time="2"><size x="90" y="75"/></object>
  <object id="obstacle_breakdown" take_time="2"><size x="96" y="63"/></object>
  <object id="obstacle_grass" take_time="2"><size x="66" y="57"/></object>
  <object id="obstacle_acid" take_time="2"><size x="84" y="42"/></object>
  <object id="obstacle_acid_gv" take_time="2"><size x="84" y="42"/></object>
  <object id="obstacle_pit" take_time="1"><size x="90" y="48"/></object>
  <object id="obstacle_prickle" take_time="1"><size x="78" y="60"/></object>
  <object id="obstacle_garlic" take_time="1"><size x="72" y="54"/></object>
  <object id="obstacle_mirror" take_time="1"><size x="60" y="90"/></object>
  <object id="obstacle_foottrap" take_time="1"><size x="64" y="40"/></object>
  <object id="obstacle_struchok" take_time="1"><size x="63" y="72"/></object>
  <object id="obstacle_sand" take_time="1"><size x="126" y="63"/></object>
  <object id="obstacle_swamp" take_time="1"><size x="132" y="66"/></object>
  <object id="obstacle_bridge_0" take_time="1"><size x="150" y="72"/></object>
  <object id="obstacle_bridge_1" take_time="1"><size x="150" y="72"/></object>
  <object id="obstacle_plant_bridge_0" take_time="2"><size x="135" y="60"/></object>
  <object id="obstacle_plant_bridge_3" take_time="2"><size x="135" y="72"/></object>
</objects>)";

// Fixture for the obstacle tests. SetUp builds a world with the records above, a road of three
// points and the skin "night". Place puts an obstacle on the middle point, and a test then clicks
// it, hits it or works it and moves time on with world.Play. The action and bonus managers are
// reached through GetInstance and outlive a test, so SetUp resets what the tests touch in them.
class ObstacleObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records are loaded before anything is placed, because a placed object is expected to
        // have its record at once.
        world.LoadObjects(RECORDS);
        world.AddRoadOfThree();
        // Obstacles build the skin's name into their file names, so it must be set before Place.
        // The looks in OBSTACLES are those of "night".
        world.Field().SetSkin("night");
        // Orders need a free performer only in the normal mode.
        world.Player().SetMode(GAME_MODE_MULTICLICK);
        // Starts with an empty queue, whatever an earlier user of the shared manager left in it.
        CGameActionManager::GetInstance().Clear();
        // A working bonus multiplies the work speed, so it is put out of action here.
        // ClipsSwitchWhenTheWorkStarts turns it on for a moment and sets it back.
        CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK)->state =
            CGameBonusManager::STATE_CHARGING;
    }
    // Runs while the world member still exists, so no order is left in the shared queue for an
    // object that goes away with the world.
    void TearDown() override { CGameActionManager::GetInstance().Clear(); }

    // Places one obstacle at x 100 on point 1, between points 0 and 2, so an untaken one cuts the
    // route from 0 to 2. The extra text goes into the tag as it stands and must be complete
    // attributes, such as bridge_type="1".
    CBasePathObject* Place(const std::string& type, const std::string& extra = "", int y = 0)
    {
        return world.Place("<object type=\"" + type + "\" x=\"100\" y=\"" + std::to_string(y) + "\" point=\"1\" " +
                           extra + "/>");
    }

    // Puts on a booster at once, with no purchase or unlocking. The effect matters where a test
    // checks speeds: 1.5 for "boots" makes work run 1.5 times as fast.
    void Wear(const char* id, float effect = 1.0f)
    {
        CGameBoosterManager::SBooster booster;
        booster.id = id;
        booster.unlocked = true;
        booster.worn = true;
        booster.effect = effect;
        world.Boosters().AddBooster(booster);
    }

    // Gives the texture name of a clip's part, or an empty string if the clip, the part or its
    // picture is absent. A missing piece then shows up as a failed comparison and not as a null
    // access.
    static std::string PartTexture(const CClipWidget* clip, const char* part)
    {
        const CClipWidget* found = clip ? clip->FindPart(part) : nullptr;
        return found && found->GetPicture() ? found->GetPicture()->GetTextureName() : "";
    }

    // Each test gets its own world, since gtest builds a new fixture object per test. It is
    // destroyed after TearDown.
    GameWorld world;
};

// One row of what a type must show in EachObstacleHasItsClassLookRecordOrderAndSound.
struct SObstacleCase
{
    const char* type;
    // Holds an instance of Is, so that rows naming different classes fit in one table.
    std::function<bool(CBasePathObject*)> isClass;
    // The clip's body picture (clip obstacles) or the first picture of the container.
    const char* look;
    // The kind and the performer that the order queued by a click must carry.
    int kind;
    int performer;
    const char* hitSound; // "" for none
    // How far the layer lies below the object's y. At y 50 a drop of 100 gives layer -50, and the
    // swamp's 300 gives -250.
    int layerDrop;
};

// True for T and also for classes derived from it, so a row proves that the object can be used as
// a T, not that T is its exact class.
template <class T> bool Is(CBasePathObject* object)
{
    return dynamic_cast<T*>(object) != nullptr;
}

// Expected values on the skin "night". The foot trap and the sand still name "day" files, and the
// gold boulder, the breakdown and the grass have no skin in their names. The two acids share a
// picture, so only the class check tells them apart. The bridges are placed without bridge_type
// and so show look 0.
const SObstacleCase OBSTACLES[] = {
    {"obstacle_boulder", Is<CBoulderObject>, "images/clip/boulder_night.png", E_ACTION_CLEAR_OBSTACLE,
     E_PERFORMER_WORKER, "game_hit_pick_stone", 0},
    {"obstacle_cobble", Is<CCobbleObject>, "images/clip/cobble_night.png", E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER,
     "game_hit_pick_stone", 0},
    {"obstacle_rock", Is<CRockObject>, "images/clip/rock_night.png", E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER,
     "game_hit_pick_stone", 0},
    {"obstacle_dead_tree", Is<CDeadTreeObject>, "images/clip/dead_tree_night.png", E_ACTION_CLEAR_OBSTACLE,
     E_PERFORMER_WORKER, "game_hit_pick_wood", 0},
    {"obstacle_snag", Is<CSnagObject>, "images/clip/snag_night.png", E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER,
     "game_hit_pick_wood", 0},
    {"obstacle_boulder_gold", Is<CBoulderGoldObject>, "images/clip/gold_boulder.png", E_ACTION_CLEAR_OBSTACLE,
     E_PERFORMER_WORKER, "game_hit_pick_stone", 0},
    {"obstacle_breakdown", Is<CBreakdownObject>, "images/clip/breakdown.png", E_ACTION_CLEAR_OBSTACLE,
     E_PERFORMER_WORKER, "game_hit_pick_stone", 0},
    {"obstacle_grass", Is<CGrassObject>, "images/clip/grass.png", E_ACTION_TEAR, E_PERFORMER_WORKER, "game_tear_grass",
     0},
    {"obstacle_acid", Is<CAcidObject>, "images/elements/common/acid.png", E_ACTION_REMOVE_ACID, E_PERFORMER_WORKER, "",
     100},
    {"obstacle_acid_gv", Is<CAcidGVObject>, "images/elements/common/acid.png", E_ACTION_REMOVE_ACID, E_PERFORMER_WORKER,
     "", 100},
    {"obstacle_pit", Is<CPitObject>, "images/elements/night/obstacles/pit.png", E_ACTION_REPAIR, E_PERFORMER_WORKER,
     "game_hit_pit", 100},
    {"obstacle_prickle", Is<CPrickleObject>, "images/elements/night/obstacles/prickle.png", E_ACTION_TEAR,
     E_PERFORMER_WORKER, "game_tear_grass", 0},
    {"obstacle_garlic", Is<CGarlicObject>, "images/elements/night/obstacles/garlic.png", E_ACTION_TEAR,
     E_PERFORMER_WORKER, "game_tear_grass", 0},
    {"obstacle_mirror", Is<CMirrorObject>, "images/elements/common/mirror/base.png", E_ACTION_CUSTOM,
     E_PERFORMER_WORKER, "game_tear_grass", 0},
    {"obstacle_foottrap", Is<CFoottrapObject>, "images/elements/day/obstacles/foottrap.png", E_ACTION_MASTER_REPAIR,
     E_PERFORMER_MASTER, "", 100},
    {"obstacle_struchok", Is<CStruchokObject>, "images/elements/common/struchok.png", E_ACTION_ZARVOKH_CUSTOM,
     E_PERFORMER_ZARVOKH, "", 0},
    {"obstacle_sand", Is<CQuicksandObject>, "images/elements/day/obstacles/sand/base.png", E_ACTION_REPAIR,
     E_PERFORMER_WORKER, "game_hit_sand", 100},
    {"obstacle_swamp", Is<CSwampObject>, "images/elements/night/obstacles/swamp/base.png", E_ACTION_REPAIR,
     E_PERFORMER_WORKER, "game_hit_swamp", 300},
    {"obstacle_bridge", Is<CBridgeObject>, "images/elements/common/bridge/0/broken.png", E_ACTION_REPAIR,
     E_PERFORMER_WORKER, "game_hit_repair", 100},
    {"obstacle_plant_bridge", Is<CPlantBridgeObject>, "images/elements/common/plant_bridge/0.png",
     E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, "game_hit_repair", 100},
};

// The picture an obstacle shows first: its idle clip's body, or the first picture it made.
std::string Look(CBasePathObject* object)
{
    // Covers the clip obstacles. Their pictures are parts of the idle clip, so the walk over the
    // container's children at the end would not find them.
    if (auto* clip = dynamic_cast<CClipObstacleObject*>(object))
    {
        const CClipWidget* body = clip->GetIdleClip() ? clip->GetIdleClip()->FindPart("body") : nullptr;
        return body && body->GetPicture() ? body->GetPicture()->GetTextureName() : "";
    }
    // The plant bridge is asked directly, since its picture sits inside a template container and
    // the walk below looks only at direct children.
    if (auto* plant = dynamic_cast<CPlantBridgeObject*>(object))
        return plant->GetPicture() ? plant->GetPicture()->GetTextureName() : "";
    // The first image in child order counts. This picks the broken bridge and not the repaired
    // one, and the sand's base and not its planks.
    for (CBaseWidget* child : object->GetObjectContainer()->GetChildren())
    {
        if (auto* picture = dynamic_cast<CImageWidget*>(child))
            return picture->GetTextureName();
    }
    // Every row expects a non-empty name, so an obstacle without a picture fails the comparison.
    return "";
}
} // namespace

TEST_F(ObstacleObjectsTest, EachObstacleHasItsClassLookRecordOrderAndSound)
{
    // The foot trap's row expects an order for the master, so the field gets one before the loop.
    world.Field().GetPersons().SetMaster(Create<CMaster>());
    for (const SObstacleCase& c : OBSTACLES)
    {
        // Names the type in the failure messages, which would otherwise all point at the same
        // lines of the loop.
        SCOPED_TRACE(c.type);
        // Made anew for each row and before Place, so that it catches the errors of this
        // obstacle's creation and of no other.
        ConsoleCapture console;
        CBasePathObject* object = Place(c.type, "", 50);
        // Ends the whole test, not just this row, since everything below uses the pointer.
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(object));
        EXPECT_EQ(Look(object), c.look);
        EXPECT_NE(object->GetConfig(), nullptr);
        // Compares addresses: the object must point at the very record the config holds for its
        // key, not at a copy with the same values.
        EXPECT_EQ(object->GetConfig(), &CObjectsConfig::GetInstance().GetRecord(object->GetConfigKey()));
        EXPECT_FALSE(console.HasErrors());
        // Drawn lower under the persons standing on it, or at its y.
        EXPECT_EQ(object->GetLayer(), 50 - c.layerDrop);

        // A click orders the class's work for its performer.
        object->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
        const std::shared_ptr<SGameAction> order = object->GetQueuedAction();
        // The order's fields are read next, so a click that queued nothing has to stop the test
        // here.
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->kind, c.kind);
        EXPECT_EQ(order->performer, c.performer);
        // The object is destroyed at the end of the row, so its order is taken out of the queue
        // first.
        CGameActionManager::GetInstance().CancelQueuedAction(object);

        // Drops whatever placing and clicking may have played, so that the list holds only what
        // OnHit adds.
        world.sounds.clear();
        object->OnHit();
        if (c.hitSound[0] != '\0')
        {
            EXPECT_EQ(world.sounds, std::vector<std::string>{c.hitSound});
        }
        else
        {
            EXPECT_TRUE(world.sounds.empty());
        }

        // It bars the road until it is taken.
        EXPECT_TRUE(object->IsBlocking());
        // An empty route means that point 2 can't be reached: the only way from point 0 leads
        // through the obstacle's point 1.
        EXPECT_TRUE(world.Field().FindRoute(0, 2).empty());
        object->SetTaked(true);
        EXPECT_FALSE(object->IsBlocking());
        EXPECT_FALSE(world.Field().FindRoute(0, 2).empty());
        // Clears the middle point for the next row, whose route check must depend on its own
        // obstacle alone.
        object->Destroy();
        world.Field().RemoveObject(object);
    }
}

// Checks the link from a clip obstacle to its animation file, and how its two clips hang in the
// container. The objects are not removed between cases, because nothing here depends on the road
// being free.
TEST_F(ObstacleObjectsTest, EachClipObstacleReadsItsClipFile)
{
    const struct
    {
        const char* type;
        const char* file; // on the skin "night"
    } cases[] = {
        {"obstacle_boulder", "animations/boulder_night.xml"}, {"obstacle_cobble", "animations/cobble_night.xml"},
        {"obstacle_rock", "animations/rock_night.xml"},       {"obstacle_dead_tree", "animations/dead_tree_night.xml"},
        {"obstacle_snag", "animations/snag_night.xml"},       {"obstacle_boulder_gold", "animations/gold.xml"},
        {"obstacle_breakdown", "animations/breakdown.xml"},   {"obstacle_grass", "animations/grass.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto* object = dynamic_cast<CClipObstacleObject*>(Place(c.type));
        // Also fails if the type is no longer a clip obstacle, since the dynamic_cast then gives
        // null.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClipFile(), c.file);
        // Both clips come from it: its idle and carry animations.
        EXPECT_TRUE(object->GetIdleClip()->IsLoaded());
        EXPECT_TRUE(object->GetCarryClip()->IsLoaded());
        EXPECT_EQ(object->GetIdleClip()->GetParent(), object->GetObjectContainer());
        // The carry clip comes directly after the idle one among the container's children, with
        // nothing between them.
        EXPECT_EQ(object->GetCarryClip()->GetChildIndex(), object->GetIdleClip()->GetChildIndex() + 1);
        // The pictures take the object's colour.
        EXPECT_TRUE(object->GetCascadeColorChange());
        // Both flags are needed: the clips are children of the container, so a colour set on the
        // object has to pass through it to reach them.
        EXPECT_TRUE(object->GetObjectContainer()->GetCascadeColorChange());
    }
}

TEST_F(ObstacleObjectsTest, TheSkinChoosesTheClipsAndPictures)
{
    // Replaces the "night" of SetUp, and must come before Place to have an effect on the boulder.
    world.Field().SetSkin("day");
    auto* boulder = static_cast<CClipObstacleObject*>(Place("obstacle_boulder"));
    EXPECT_EQ(boulder->GetClipFile(), "animations/boulder_day.xml");
    EXPECT_EQ(PartTexture(boulder->GetCarryClip(), "body"), "images/clip/boulder_day.png");
    EXPECT_EQ(static_cast<CPitObject*>(Place("obstacle_pit"))->GetPicture()->GetTextureName(),
              "images/elements/day/obstacles/pit.png");
    // The foot trap and the quicksand have only "day" pictures.
    world.Field().SetSkin("night");
    // Placed under "night", yet the path names "day": the sand's folder does not follow the
    // field's skin.
    EXPECT_EQ(static_cast<CQuicksandObject*>(Place("obstacle_sand"))->GetPlanksPicture()->GetTextureName(),
              "images/elements/day/obstacles/sand/planks.png");
}

// Follows one object through each change of boosters. Its key changes with what is worn, without
// the object being placed again.
TEST_F(ObstacleObjectsTest, WornBoostersChooseTheLighterRecords)
{
    const struct
    {
        const char* type;
        const char* booster;
    } cases[] = {
        {"obstacle_boulder", "medal"},  {"obstacle_cobble", "medal"}, {"obstacle_rock", "medal"},
        {"obstacle_dead_tree", "coat"}, {"obstacle_snag", "coat"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        CBasePathObject* object = Place(c.type);
        EXPECT_EQ(object->GetConfigKey(), c.type);
        // The other booster changes nothing.
        Wear(std::string(c.booster) == "medal" ? "coat" : "medal");
        EXPECT_EQ(object->GetConfigKey(), c.type);
        Wear(c.booster);
        // With "medal" worn the boulder's key becomes "obstacle_boulder_booster". Only the key is
        // compared in this loop: of the five types, the boulder alone has a booster record in
        // RECORDS.
        EXPECT_EQ(object->GetConfigKey(), std::string(c.type) + "_booster");
        // Both boosters come off again, otherwise the next type would start with its booster key
        // and fail the first check of the loop.
        world.Boosters().FindBooster(c.booster)->worn = false;
        world.Boosters().FindBooster(std::string(c.booster) == "medal" ? "coat" : "medal")->worn = false;
    }
    // Keys without a booster variant.
    Wear("medal");
    Wear("coat");
    for (const char* type : {"obstacle_boulder_gold", "obstacle_breakdown", "obstacle_grass", "obstacle_struchok"})
        EXPECT_EQ(Place(type)->GetConfigKey(), type);
    // The booster's record binds at the next UpdateRequirements.
    CBasePathObject* boulder = Place("obstacle_boulder");
    // This boulder was placed with "medal" already on, so it got the lighter record from the
    // start.
    EXPECT_EQ(boulder->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("obstacle_boulder_booster"));
}

// Checks the change from idle to carry clip at StartWork and how the carry clip's speed follows
// the work speed. The boots are put on before the objects are placed, and the bonus is added while
// the work is running.
TEST_F(ObstacleObjectsTest, ClipsSwitchWhenTheWorkStarts)
{
    // The boulder's carry clip plays at the work factor; the cobble's is spread over the take time.
    Wear("boots", 1.5f);
    auto* boulder = static_cast<CClipObstacleObject*>(Place("obstacle_boulder"));
    auto* cobble = static_cast<CClipObstacleObject*>(Place("obstacle_cobble"));
    for (CClipObstacleObject* object : {boulder, cobble})
    {
        EXPECT_TRUE(object->GetIdleClip()->IsVisible());
        EXPECT_FALSE(object->GetIdleClip()->IsStopped());
        EXPECT_FALSE(object->GetCarryClip()->IsVisible());
        // The work starts without a performer, so the clips and the timing are tested without any
        // person on the field.
        object->StartWork(nullptr);
        EXPECT_FALSE(object->GetIdleClip()->IsVisible());
        EXPECT_TRUE(object->GetCarryClip()->IsVisible());
        EXPECT_FALSE(object->GetCarryClip()->IsStopped());
        // The carry clip runs through once and does not loop, unlike a clip that has to fill an
        // open-ended wait.
        EXPECT_EQ(object->GetCarryClip()->GetPlayMode(), AnimationType_ForwardOnce);
    }
    EXPECT_FLOAT_EQ(boulder->GetCarryClip()->GetSpeed(), 1.5f);
    // The 4 is the cobble's take_time. A clip of 6 s, for example, would get a stretch of 6 / 4 =
    // 1.5 and with the boots a speed of 2.25. It would then last 6 / 2.25 = 2.67 s, just as long
    // as the work, 4 / 1.5.
    const float stretch = cobble->GetCarryClip()->GetDuration() / 4.0f;
    EXPECT_FLOAT_EQ(cobble->GetCarryClip()->GetSpeed(), stretch * 1.5f);
    // The work bonus joins in on the next frame.
    CGameBonusManager::SBonusMarker* work = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK);
    // Boots and bonus multiply: 1.5 * 2 = 3.
    work->state = CGameBonusManager::STATE_WORKING;
    work->effect = 2.0f;
    world.Play(0.04f);
    EXPECT_FLOAT_EQ(boulder->GetCarryClip()->GetSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(cobble->GetCarryClip()->GetSpeed(), stretch * 3.0f);
    // The bonus ends here, so the rest of the work runs at the boots' 1.5 alone.
    work->state = CGameBonusManager::STATE_CHARGING;

    // Done: taken, and fading away.
    world.Play(1.4f);
    // The boulder needs 2 s of work. About 0.04 * 3 + 1.4 * 1.5 = 2.2 s are done by now, though
    // only 1.44 s have passed. Without the boots it would still be unfinished.
    EXPECT_TRUE(boulder->IsTaked());
    EXPECT_NE(boulder->GetPendingHide(), nullptr);
}

TEST_F(ObstacleObjectsTest, TheGoldBoulderAndTheRubbleStandAtTheirOffsets)
{
    // The offsets must be in the config before the boulder is placed, as they are read while it is
    // being set up.
    world.Config().SetFloat("boulder_gold_offset_x", 6.0f);
    world.Config().SetFloat("boulder_gold_offset_y", -8.0f);
    auto* gold = static_cast<CClipObstacleObject*>(Place("obstacle_boulder_gold"));
    EXPECT_EQ(gold->GetIdleClip()->GetPosition(), Vector(6, -8));
    // Both clips carry the same offset, so the picture does not jump when the work swaps one for
    // the other.
    EXPECT_EQ(gold->GetCarryClip()->GetPosition(), Vector(6, -8));
    // Without the keys, at 0.
    auto* rubble = static_cast<CClipObstacleObject*>(Place("obstacle_breakdown"));
    EXPECT_EQ(rubble->GetIdleClip()->GetPosition(), Vector(0, 0));
    EXPECT_EQ(rubble->GetClipFile(), "animations/breakdown.xml");
}

// Repeats the random draw that the grass makes for its starting phase, then checks that its blades
// come only from hits.
TEST_F(ObstacleObjectsTest, GrassSwaysOutOfStepAndThrowsBladesAtEachPull)
{
    TVZ::SRand(7);
    // The first number after the seed, as a share of the clip. A draw of 8192 gives about 0.25, so
    // an idle clip of 2 s would start at 0.5 s.
    const float first = static_cast<float>(TVZ::Rand()) / 32767.0f;
    // Rewinds the generator so that the grass draws the same number. This holds only while its
    // starting phase is the first draw made during Place; another draw ahead of it would break the
    // comparison.
    TVZ::SRand(7);
    auto* grass = static_cast<CGrassObject*>(Place("obstacle_grass"));
    const CClipWidget* idle = grass->GetIdleClip();
    EXPECT_NEAR(idle->GetCurrentTime(), first * idle->GetDuration(), 1e-4f);
    TVZ::tarvel::particles::CEmmiterWidget* emitter = grass->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetParent(), grass->GetObjectContainer());
    EXPECT_TRUE(emitter->IsStopped());
    // With fewer than 3 particles a third rounds down to 0, and the burst check below would pass
    // with nothing thrown.
    ASSERT_GE(emitter->GetPoolSize(), 3);
    world.Play(0.2f);
    // The emitter is stopped, so time alone brings out no blades.
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    grass->OnHit();
    EXPECT_EQ(Last(world.sounds), "game_tear_grass");
    // Whole-number division: a pool of 10 throws 3 blades.
    EXPECT_EQ(emitter->GetLiveCount(), emitter->GetPoolSize() / 3);
}

// The opposite of the grass: this emitter runs from the start, with no hit needed.
TEST_F(ObstacleObjectsTest, GarlicSmokesWithoutEnd)
{
    CBasePathObject* garlic = Place("obstacle_garlic");
    std::vector<TVZ::tarvel::particles::CEmmiterWidget*> emitters;
    // The emitter is searched for among the direct children, and the count makes sure there is
    // exactly one.
    for (CBaseWidget* child : garlic->GetObjectContainer()->GetChildren())
    {
        if (auto* emitter = dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(child))
            emitters.push_back(emitter);
    }
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_FALSE(emitters[0]->IsStopped());
    world.Play(1.0f);
    EXPECT_GT(emitters[0]->GetLiveCount(), 0);
    // After 6 s in all it must still be giving out particles, so neither a running time nor an
    // emptied pool ends the smoke.
    world.Play(5.0f);
    EXPECT_FALSE(emitters[0]->IsStopped());
    EXPECT_GT(emitters[0]->GetLiveCount(), 0);
}

TEST_F(ObstacleObjectsTest, TheSwampSplashesAThirdOfItsPoolAndIsBoardedOver)
{
    auto* swamp = static_cast<CSwampObject*>(Place("obstacle_swamp"));
    TVZ::tarvel::particles::CEmmiterWidget* emitter = swamp->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->IsStopped());
    ASSERT_GE(emitter->GetPoolSize(), 3);
    swamp->OnHit();
    EXPECT_EQ(Last(world.sounds), "game_hit_swamp");
    EXPECT_EQ(emitter->GetLiveCount(), emitter->GetPoolSize() / 3);
    swamp->OnHit();
    // No time passes between the hits, so the first burst is still alive. The third is rounded
    // before doubling: a pool of 11 gives 2 * 3 = 6, not 22 / 3 = 7.
    EXPECT_EQ(emitter->GetLiveCount(), 2 * (emitter->GetPoolSize() / 3));

    CImageWidget* boards = swamp->GetBoardsPicture();
    EXPECT_FALSE(boards->IsVisible());
    EXPECT_EQ(boards->GetColor().GetA(), 0u);
    // A colour passed down from the object leaves the boards transparent.
    swamp->SetColor(TVZ::Color(255, 255, 255, 255), true);
    EXPECT_EQ(boards->GetColor().GetA(), 0u);
    swamp->StartWork(nullptr);
    // The work takes 1 s, and the extra 0.04 s keeps the check clear of the exact moment it ends.
    // The next 0.52 s do the same for a fade of 0.5 s.
    world.Play(1.04f);
    EXPECT_TRUE(swamp->IsTaked());
    world.Play(0.52f);
    EXPECT_TRUE(boards->IsVisible());
    EXPECT_EQ(boards->GetColor().GetA(), 255u);
    // The swamp stays, passable.
    EXPECT_TRUE(swamp->GetBasePicture()->IsVisible());
    // The object's own colour stays opaque. Only the boards fade in, over a swamp that is still
    // drawn.
    EXPECT_EQ(swamp->GetColor().GetA(), 255u);
    EXPECT_FALSE(world.Field().FindRoute(0, 2).empty());
}

// The shrinking runs longer than the work: 1.5 * 2 s = 3 s. The acid therefore counts as taken,
// and the road is open, while a remnant is still visible.
TEST_F(ObstacleObjectsTest, AcidShrinksToNothingInHalfAgainTheTakeTime)
{
    auto* acid = static_cast<CAcidObject*>(Place("obstacle_acid"));
    acid->StartWork(nullptr);
    EXPECT_EQ(Last(world.sounds), "game_acid");
    // The work (2 s) ends first; the acid is gone at 3 s.
    world.Play(2.04f);
    EXPECT_TRUE(acid->IsTaked());
    EXPECT_EQ(world.stoppedSounds, std::vector<std::string>{"game_acid"});
    // Now at 2.9 s. An acid that shrank within the take time would already be at 0 here.
    world.Play(0.86f);
    EXPECT_GT(acid->GetScale().x, 0.01f);
    // Now at 3.02 s, just past the end of the shrinking.
    world.Play(0.12f);
    EXPECT_NEAR(acid->GetScale().x, 0.0f, 1e-5f);
    EXPECT_NEAR(acid->GetScale().y, 0.0f, 1e-5f);
    // The performer's hit stops the hiss.
    world.stoppedSounds.clear();
    // The acid is already taken and its sound was stopped before, yet a hit asks for the stop
    // again.
    acid->OnHit();
    EXPECT_EQ(world.stoppedSounds, std::vector<std::string>{"game_acid"});
}

// Sorts the endings by GetPendingHide: null where the object fades by its own colour or stays on
// the field, set where it is handed to the fading used for worked resources.
TEST_F(ObstacleObjectsTest, HowEachObstacleEnds)
{
    // Fading out in 0.5 s, or fading away as a worked resource does.
    for (const char* type : {"obstacle_pit", "obstacle_prickle"})
    {
        SCOPED_TRACE(type);
        CBasePathObject* object = Place(type);
        object->StartWork(nullptr);
        world.Play(1.04f);
        EXPECT_TRUE(object->IsTaked());
        // Tells this ending from the next group's: the alpha of the object itself goes to 0 and no
        // hide is waiting.
        EXPECT_EQ(object->GetPendingHide(), nullptr);
        world.Play(0.52f);
        EXPECT_EQ(object->GetColor().GetA(), 0u);
    }
    for (const char* type : {"obstacle_garlic", "obstacle_struchok", "obstacle_foottrap"})
    {
        SCOPED_TRACE(type);
        world.sounds.clear();
        CBasePathObject* object = Place(type);
        object->StartWork(nullptr);
        world.Play(1.04f);
        EXPECT_NE(object->GetPendingHide(), nullptr);
        // The whole list is compared, so the garlic and the struchok must finish in silence and
        // the foot trap must play its one sound and nothing more.
        const std::vector<std::string> sounds = std::string(type) == "obstacle_foottrap"
                                                    ? std::vector<std::string>{"game_foottrap"}
                                                    : std::vector<std::string>{};
        EXPECT_EQ(world.sounds, sounds);
    }
    // The quicksand is planked over and stays.
    auto* sand = static_cast<CQuicksandObject*>(Place("obstacle_sand"));
    world.sounds.clear();
    sand->StartWork(nullptr);
    world.Play(1.04f);
    EXPECT_EQ(world.sounds, std::vector<std::string>{"game_sand_finish"});
    world.Play(0.52f);
    EXPECT_EQ(sand->GetPlanksPicture()->GetColor().GetA(), 255u);
    EXPECT_TRUE(sand->GetBasePicture()->IsVisible());
    // The sand is taken but has no hide waiting, so it remains as a crossing under its planks.
    EXPECT_EQ(sand->GetPendingHide(), nullptr);
}

// Three stages in a row: 1 s of work, 0.5 s in which the cover fades in, and 0.8 s of standing
// covered. The hide is therefore due at about 2.3 s.
TEST_F(ObstacleObjectsTest, TheMirrorIsCoveredAndThenFadesAway)
{
    auto* mirror = static_cast<CMirrorObject*>(Place("obstacle_mirror"));
    EXPECT_FALSE(mirror->GetCoverPicture()->IsVisible());
    mirror->StartWork(nullptr);
    world.Play(1.04f);
    EXPECT_EQ(Last(world.sounds), "game_mirror_close");
    world.Play(0.52f);
    EXPECT_TRUE(mirror->GetCoverPicture()->IsVisible());
    EXPECT_EQ(mirror->GetCoverPicture()->GetColor().GetA(), 255u);
    EXPECT_EQ(mirror->GetPendingHide(), nullptr);
    // 0.8 s covered, then it fades away.
    world.Play(0.7f);
    // At 2.26 s the wait is not over yet; the 0.14 s that follow take it to 2.40 s and past the
    // end.
    EXPECT_EQ(mirror->GetPendingHide(), nullptr);
    world.Play(0.14f);
    EXPECT_NE(mirror->GetPendingHide(), nullptr);
}

// Uses the normal mode, where an order needs a free performer. The other tests run in the mode set
// by SetUp and would not notice a missing master.
TEST_F(ObstacleObjectsTest, TheFootTrapWaitsForTheMaster)
{
    world.Player().SetMode(GAME_MODE_NORMAL);
    CBasePathObject* trap = Place("obstacle_foottrap");
    EXPECT_FALSE(trap->OnClick());
    // The refused click must leave no order behind, so the order seen at the end comes from the
    // second click.
    EXPECT_EQ(trap->GetQueuedAction(), nullptr);
    auto* master = Create<CMaster>();
    // The master has to be free as well as present for the normal mode to accept the order.
    master->SetFree(true);
    world.Field().GetPersons().SetMaster(master);
    EXPECT_TRUE(trap->OnClick());
    EXPECT_EQ(trap->GetQueuedAction()->performer, E_PERFORMER_MASTER);
}

// One number, bridge_type, selects both pictures and the record, and must survive saving. The rest
// follows the change from the broken to the repaired picture.
TEST_F(ObstacleObjectsTest, ABridgeIsRepairedAndKeepsItsLook)
{
    auto* bridge = static_cast<CBridgeObject*>(Place("obstacle_bridge", R"(bridge_type="1")"));
    EXPECT_EQ(bridge->GetBridgeType(), 1);
    EXPECT_EQ(bridge->GetBrokenPicture()->GetTextureName(), "images/elements/common/bridge/1/broken.png");
    EXPECT_EQ(bridge->GetRepairedPicture()->GetTextureName(), "images/elements/common/bridge/1/repaired.png");
    EXPECT_FALSE(bridge->GetRepairedPicture()->IsVisible());
    EXPECT_EQ(bridge->GetConfigKey(), "obstacle_bridge_1");
    // The look is written out as bridge_type, so a bridge loaded from this text shows look 1
    // again.
    EXPECT_EQ(
        GameWorld::Saved(*bridge),
        R"(<object flip="false" init="" click="" before_take="" hit="" after_take="" store="" bridge_type="1"/>)");

    bridge->StartWork(nullptr);
    world.Play(1.04f);
    EXPECT_EQ(Last(world.sounds), "game_build_complete");
    // The broken bridge fades in 0.5 s; 0.2 s after it began the repaired one shows in 0.5 s.
    world.Play(0.52f);
    EXPECT_EQ(bridge->GetBrokenPicture()->GetColor().GetA(), 0u);
    EXPECT_TRUE(bridge->GetRepairedPicture()->IsVisible());
    // The work ended at about 1 s, so the repaired picture began at 1.2 s and is full at 1.7 s. At
    // 1.56 s it is still partly transparent, and at 1.76 s it must be opaque.
    EXPECT_LT(bridge->GetRepairedPicture()->GetColor().GetA(), 255u);
    world.Play(0.2f);
    EXPECT_EQ(bridge->GetRepairedPicture()->GetColor().GetA(), 255u);
    // The pictures fade one by one while the object keeps its full alpha; fading the object would
    // take the repaired picture with it.
    EXPECT_EQ(bridge->GetColor().GetA(), 255u);
    EXPECT_FALSE(world.Field().FindRoute(0, 2).empty());
}

// The count comes from the config: without the key it is 1 with no error, while 0 and negative
// values are reported and also give 1. Stepping wraps round at both ends.
TEST_F(ObstacleObjectsTest, InTheEditorBridgeLooksStepThroughTheirCount)
{
    // The row without the key has to come first, because nothing removes the key once a later row
    // has set it.
    const struct
    {
        bool set;
        int count;
        int looks; // the count used
        bool error;
    } cases[] = {{false, 0, 1, false}, {true, 3, 3, false}, {true, 0, 1, true}, {true, -2, 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        if (c.set)
            world.Config().SetInt("bridge_types_count", c.count);
        // Starts before Place, since a bad count is reported while the bridge is being created.
        ConsoleCapture console;
        auto* bridge = static_cast<CBridgeObject*>(Place("obstacle_bridge"));
        EXPECT_EQ(console.HasErrors(), c.error);
        EXPECT_EQ(bridge->GetBridgeTypesCount(), c.looks);
        // Steps back from look 0 to the last one: 2 of 3, or 0 again when there is just one. The
        // step forward then returns to 0.
        bridge->PrevBridgeType();
        EXPECT_EQ(bridge->GetBridgeType(), c.looks - 1);
        bridge->NextBridgeType();
        EXPECT_EQ(bridge->GetBridgeType(), 0);
        if (c.looks == 3)
        {
            bridge->NextBridgeType();
            EXPECT_EQ(bridge->GetBrokenPicture()->GetTextureName(), "images/elements/common/bridge/1/broken.png");
            // Only the pictures change: the record stays that of the look loaded.
            EXPECT_EQ(bridge->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("obstacle_bridge_0"));
            int pictures = 0;
            // Pictures already marked as destroyed may still be in the child list, so they are
            // left out. Two must remain, the broken and the repaired one; more would mean that a
            // step piled new pictures on old ones.
            for (CBaseWidget* child : bridge->GetObjectContainer()->GetChildren())
                pictures += dynamic_cast<CImageWidget*>(child) && !child->IsDestroyed() ? 1 : 0;
            EXPECT_EQ(pictures, 2);
        }
    }
}

// Type 3 has its own record with a take time of 2 s, which the growth animation accompanies from
// StartWork to the end.
TEST_F(ObstacleObjectsTest, APlantBridgeGrowsFromItsTemplate)
{
    auto* plant = static_cast<CPlantBridgeObject*>(Place("obstacle_plant_bridge", R"(bridge_type="3")"));
    EXPECT_EQ(plant->GetConfigKey(), "obstacle_plant_bridge_3");
    ASSERT_NE(plant->GetTemplateContainer(), nullptr);
    EXPECT_EQ(plant->GetTemplateContainer()->GetParent(), plant->GetObjectContainer());
    ASSERT_NE(plant->GetPicture(), nullptr);
    EXPECT_EQ(plant->GetPicture()->GetTextureName(), "images/elements/common/plant_bridge/3.png");
    ASSERT_NE(plant->GetGrowth(), nullptr);
    EXPECT_TRUE(plant->GetGrowth()->IsStopped());
    EXPECT_EQ(
        GameWorld::Saved(*plant),
        R"(<object flip="false" init="" click="" before_take="" hit="" after_take="" store="" bridge_type="3"/>)");
    plant->StartWork(nullptr);
    EXPECT_FALSE(plant->GetGrowth()->IsStopped());
    world.Play(1.0f);
    // Halfway through the work the animation must have left its first frame.
    EXPECT_GT(plant->GetGrowth()->GetIndex(), 0);
    world.Play(1.02f);
    EXPECT_TRUE(plant->IsTaked());
    EXPECT_EQ(Last(world.sounds), "game_build_complete");
    EXPECT_FALSE(world.Field().FindRoute(0, 2).empty());
}

// With 5 looks, numbered 0 to 4, a step forward from 4 must come round to 0 and replace the whole
// template.
TEST_F(ObstacleObjectsTest, InTheEditorThePlantBridgeStepsFromItsLastLookToTheFirst)
{
    // Made before the bridge is placed and deleted after the last step, so an editor exists for as
    // long as the bridge is used.
    CSceneEditor* editor = new CSceneEditor();
    auto* plant = static_cast<CPlantBridgeObject*>(Place("obstacle_plant_bridge", R"(bridge_type="4")"));
    EXPECT_EQ(plant->GetBridgeTypesCount(), 5);
    // Belongs to the template of look 4. The step below replaces that template, so this pointer
    // must not be used after it.
    CSpriteAnimationWidget* growth = plant->GetGrowth();
    ASSERT_NE(growth, nullptr);
    EXPECT_EQ(growth->GetIndex(), 0);
    plant->NextBridgeType();
    EXPECT_EQ(plant->GetBridgeType(), 0);
    EXPECT_EQ(plant->GetPicture()->GetTextureName(), "images/elements/common/plant_bridge/0.png");
    int templates = 0;
    for (CBaseWidget* child : plant->GetObjectContainer()->GetChildren())
        templates += !child->IsDestroyed() ? 1 : 0;
    // The old template must be gone or marked as destroyed; two live ones would draw both looks
    // over each other.
    EXPECT_EQ(templates, 1);
    delete editor;
}

// A skin and a bridge type without files leave the objects without clips, pictures or growth. Hits
// and work must cope with that and still open the road.
TEST_F(ObstacleObjectsTest, MissingClipsAndPicturesLeaveAnInertObstacle)
{
    world.Field().SetSkin("nowhere");
    ConsoleCapture console;
    auto* boulder = static_cast<CClipObstacleObject*>(Place("obstacle_boulder"));
    auto* pit = static_cast<CPitObject*>(Place("obstacle_pit"));
    auto* plant = static_cast<CPlantBridgeObject*>(Place("obstacle_plant_bridge", R"(bridge_type="9")"));
    EXPECT_TRUE(console.Contains("ERROR: Cannot load clip: animations/boulder_nowhere.xml"));
    EXPECT_TRUE(console.HasErrors());
    // The null growth is what StartWork meets further down, so this makes sure the test really
    // covers that case.
    EXPECT_EQ(plant->GetGrowth(), nullptr);
    // Worked all the same, without a crash.
    for (CBasePathObject* object : {static_cast<CBasePathObject*>(boulder), static_cast<CBasePathObject*>(pit),
                                    static_cast<CBasePathObject*>(plant)})
    {
        object->OnHit();
        object->StartWork(nullptr);
    }
    // Long enough for the slowest of the three, the boulder with its 2 s. The skin affects its
    // pictures but not its record.
    world.Play(2.1f);
    EXPECT_TRUE(boulder->IsTaked());
    EXPECT_TRUE(pit->IsTaked());
    EXPECT_TRUE(plant->IsTaked());
}

// Type 7 has no entry in RECORDS, and no other test here uses it, so the first report of this key
// falls within this test.
TEST_F(ObstacleObjectsTest, AKeyWithoutARecordIsReportedOnceAndBindsAnEmptyOne)
{
    ConsoleCapture console;
    auto* bridge = static_cast<CBridgeObject*>(Place("obstacle_bridge", R"(bridge_type="7")"));
    EXPECT_TRUE(console.Contains(
        R"(ERROR: xml/config/objects.xml has no record "obstacle_bridge_7"; the object gets an empty one)"));
    ASSERT_NE(bridge->GetConfig(), nullptr);
    EXPECT_EQ(bridge->GetConfig()->take_time, 0.0f);
    // Nothing can hit it, and worked it completes at once.
    EXPECT_FALSE(bridge->HitTest(Vector(100, 0)));
    bridge->StartWork(nullptr);
    // With a take time of 0 the work ends inside StartWork, with no call to Play.
    EXPECT_TRUE(bridge->IsTaked());
    // Without this the first message would still be in the captured text and the check after the
    // second bridge would fail.
    console.Clear();
    Place("obstacle_bridge", R"(bridge_type="7")");
    EXPECT_FALSE(console.Contains(
        R"(ERROR: xml/config/objects.xml has no record "obstacle_bridge_7"; the object gets an empty one)"));
}
