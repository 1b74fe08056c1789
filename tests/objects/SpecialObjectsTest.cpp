// The special objects: the scripted spot, the collection pieces and stickers with the profile,
// the search place, the road spots of guards and mummies, and the ifrit.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "ListEnds.h"

#include "core/SinTable.h"
#include "core/TextureResource.h"
#include "editor/SceneEditor.h"
#include "level/GamePoint.h"
#include "level/ObjectsConfig.h"
#include "level/PathObjectFactory.h"
#include "objects/GVCollectionObject.h"
#include "objects/GVStickerObject.h"
#include "objects/GuardPathObject.h"
#include "objects/IfritPathObject.h"
#include "objects/MummyPathObject.h"
#include "objects/QuestMark.h"
#include "objects/QuicksandObject.h"
#include "objects/SandObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/Companion.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/PersonsPool.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace TVZ::tarvel::ui;

namespace
{
// The fights and the search take 1 s, so 1.04 s of play finishes them. The wood takes 5 s so that
// it is still being worked on when the guard's fight begins. The progress bar offset of -70 goes
// into the bar position checked in the guard test. Records without take_time belong to objects
// whose work these tests never start.
const char* const RECORDS = R"(<objects>
  <object id="resource_scripted"><size x="40" y="40"/></object>
  <object id="obstacle_search_place" take_time="1"><size x="72" y="56"/></object>
  <object id="guardian" take_time="1"><size x="60" y="90"/><progress_bar x="0" y="-70"/></object>
  <object id="mummy" take_time="1"><size x="60" y="90"/><progress_bar x="0" y="-70"/></object>
  <object id="gv_collection"><size x="40" y="40"/></object>
  <object id="gv_sticker"><size x="48" y="48"/></object>
  <object id="ifrit"><size x="90" y="132"/></object>
  <object id="resource_wood" take_time="5"><size x="64" y="48"/></object>
</objects>)";

// The objects stand on the middle point of a three-point road, so whether one blocks can be read
// both from the object and from the route past it.
class SpecialObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.LoadObjects(RECORDS);
        world.AddRoadOfThree();
        world.Player().SetMode(GAME_MODE_MULTICLICK);
        // The action manager is a singleton and may still hold orders of a test from another
        // fixture.
        CGameActionManager::GetInstance().Clear();
    }
    // TearDown runs before the world member is destroyed, so no order is left in the singleton
    // pointing at objects that are about to go.
    void TearDown() override { CGameActionManager::GetInstance().Clear(); }

    // The y is free because the search place derives its layer from it. The point stays 1 whatever
    // y is given.
    CBasePathObject* Place(const std::string& type, const std::string& extra = "", int y = 0)
    {
        return world.Place("<object type=\"" + type + "\" x=\"100\" y=\"" + std::to_string(y) + "\" point=\"1\" " +
                           extra + "/>");
    }

    // The route from 0 to 2 has to pass point 1. An empty route means that the object placed there
    // blocks the road.
    bool RoadOpen() { return !world.Field().FindRoute(0, 2).empty(); }

    // A spot placed on point 1 as its person places it.
    template <class T> T* MakeSpot()
    {
        // Guard and mummy spots are not made by the factory, so the steps that loading covers for
        // other objects are done here by hand: skin, point, the field's list and the layer's tree.
        // The person is not linked here; a test that needs one does it afterwards.
        T* spot = Create<T>();
        spot->SetSkin("night");
        spot->PlaceAtPoint(world.Field().FindPoint(1));
        world.Field().AddObject(spot);
        world.Layer().AddChild(spot);
        world.Layer().UpdateChildList();
        return spot;
    }

    GameWorld world;
};
} // namespace

TEST_F(SpecialObjectsTest, TheRegistryMakesEachSpecialClass)
{
    const struct
    {
        const char* type;
        std::function<bool(CBasePathObject*)> isClass;
    } cases[] = {
        {"resource_scripted", [](CBasePathObject* o) { return dynamic_cast<CScriptedObject*>(o) != nullptr; }},
        {"gv_collection", [](CBasePathObject* o) { return dynamic_cast<CGVCollectionObject*>(o) != nullptr; }},
        {"gv_sticker", [](CBasePathObject* o) { return dynamic_cast<CGVStickerObject*>(o) != nullptr; }},
        {"obstacle_search_place", [](CBasePathObject* o) { return dynamic_cast<CSearchPlaceObject*>(o) != nullptr; }},
        {"ifrit", [](CBasePathObject* o) { return dynamic_cast<CIfritPathObject*>(o) != nullptr; }},
        // The quicksand, not the sand resource.
        {"obstacle_sand", [](CBasePathObject* o) { return dynamic_cast<CQuicksandObject*>(o) != nullptr; }},
        {"resource_sand", [](CBasePathObject* o) { return dynamic_cast<CSandObject*>(o) != nullptr; }},
    };
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        CBasePathObject* object = factory.CreateObject(c.type);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(object));
        // These objects never reach the field or the layer, so nothing else would dispose of them.
        object->Destroy();
    }
    // The spots of guards and mummies come from their persons only.
    ConsoleCapture console;
    EXPECT_FALSE(factory.IsRegistered("guardian"));
    EXPECT_FALSE(factory.IsRegistered("mummy"));
    // An unregistered type gives null and no substitute object, so a level file cannot place a
    // guard's spot by itself.
    EXPECT_EQ(factory.CreateObject("guardian"), nullptr);
}

TEST_F(SpecialObjectsTest, AScriptedSpotBlocksUntilClearedOrTaken)
{
    auto* spot = static_cast<CScriptedObject*>(Place("resource_scripted"));
    EXPECT_TRUE(spot->IsObstacle());
    EXPECT_TRUE(spot->GetObjectContainer()->GetCatchTouch());
    EXPECT_EQ(spot->GetEditorPicture(), nullptr);
    EXPECT_TRUE(spot->IsBlocking());
    EXPECT_FALSE(RoadOpen());
    // Clearing the obstacle flag is enough to open the road, without the spot being taken or
    // removed.
    spot->SetObstacle(false);
    EXPECT_FALSE(spot->IsBlocking());
    EXPECT_TRUE(RoadOpen());
    // The obstacle flag is put back first, so the taken flag alone explains why the spot stops
    // blocking.
    spot->SetObstacle(true);
    spot->SetTaked(true);
    EXPECT_FALSE(spot->IsBlocking());
    // A click asks for no order by itself.
    EXPECT_FALSE(spot->OnClick());
    EXPECT_EQ(spot->GetQueuedAction(), nullptr);
}

TEST_F(SpecialObjectsTest, AScriptedSpotsScriptsSeeItAsAScriptedObject)
{
    // The raw string needs its own delimiter x, because the script ends in a bracket followed by a
    // quote, which would close a plain raw string early.
    auto* spot = static_cast<CScriptedObject*>(
        Place("resource_scripted", R"x(click="this:SetObstacle(false) this:SetHitSound('game_hit_pick_wood')")x"));
    ConsoleCapture console;
    spot->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    // A call to a method that the script's object lacks would be a Lua error on the console. A
    // silent console together with the changed flag shows that "this" offers the methods of the
    // scripted class and not just those of its base.
    EXPECT_FALSE(console.HasErrors());
    EXPECT_FALSE(spot->IsObstacle());
    EXPECT_TRUE(RoadOpen());
    spot->OnHit();
    EXPECT_EQ(Last(world.sounds), "game_hit_pick_wood");
}

TEST_F(SpecialObjectsTest, AScriptedSpotPlaysTheRepairSoundAtHitsUnlessToldOtherwise)
{
    auto* spot = static_cast<CScriptedObject*>(Place("resource_scripted"));
    EXPECT_EQ(spot->GetHitSound(), "game_hit_repair");
    spot->OnHit();
    EXPECT_EQ(world.sounds, std::vector<std::string>{"game_hit_repair"});
    // An empty name switches the hit sound off. It does not bring back the default, so the count
    // stays at one after the second hit.
    spot->SetHitSound("");
    spot->OnHit();
    EXPECT_EQ(world.sounds.size(), 1u);
}

TEST_F(SpecialObjectsTest, InTheEditorAScriptedSpotShowsThePlaceholder)
{
    // The editor must exist before the spot is placed. Placed without one, as in the blocking
    // test, the same spot has no editor picture.
    auto* editor = new CSceneEditor();
    auto* spot = static_cast<CScriptedObject*>(Place("resource_scripted"));
    ASSERT_NE(spot->GetEditorPicture(), nullptr);
    EXPECT_EQ(spot->GetEditorPicture()->GetTextureResource(), TVZ::CTextureResource::GetDefault());
    EXPECT_EQ(spot->GetEditorPicture()->GetParent(), spot->GetObjectContainer());
    // Whether an editor exists changes how objects load, so it is removed before other tests run.
    delete editor;
}

TEST_F(SpecialObjectsTest, CollectiblesShowOnlyInTheLargerEditionUntilFound)
{
    // The rule behind the table is: shown if the editor is open, or if the edition is the larger
    // one and the item is not yet found. The fourth row has the smaller edition and a found item,
    // and still shows because of the editor.
    const struct
    {
        bool gv;
        bool found;
        bool editor;
        bool shown;
    } cases[] = {
        {true, false, false, true}, {true, true, false, false}, {false, false, false, false},
        {false, true, true, true},  {true, true, true, true},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gv " << c.gv << " found " << c.found << " editor " << c.editor);
        world.SetLargerEdition(c.gv);
        // The edition, the editor and the profile are all set up before the objects are placed, as
        // the choice to show them is checked right after loading.
        CSceneEditor* editor = c.editor ? new CSceneEditor() : nullptr;
        // Each row gets fresh ids, numbered 1 to 5. Finds stay in the player's profile, so a
        // reused id would make a later row start as already found.
        const std::string piece_id = "gv_collection_" + std::to_string(++n);
        const std::string sticker_id = "gv_sticker_" + std::to_string(n);
        if (c.found)
        {
            world.Player().FoundCollectionItem(piece_id);
            world.Player().FoundSticker(sticker_id);
        }
        auto* piece = static_cast<CGVCollectionObject*>(Place("gv_collection", "collection_id=\"" + piece_id + "\""));
        auto* sticker = static_cast<CGVStickerObject*>(Place("gv_sticker", "sticker_id=\"" + sticker_id + "\""));
        EXPECT_EQ(piece->GetResourceId(), "gv_collection");
        EXPECT_EQ(sticker->GetConfigKey(), "gv_sticker");
        EXPECT_EQ(piece->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("gv_collection"));
        EXPECT_FALSE(piece->HasInfo());
        EXPECT_FALSE(piece->IsBlocking());
        // The id is held in the init text, which is how the level editor gets at it.
        EXPECT_EQ(piece->GetInitScript(), piece_id);
        EXPECT_EQ(piece->IsOffered(), c.shown);
        // A collectible that is not offered has no picture or animation at all, rather than a
        // hidden one, so code must test for null before using them.
        EXPECT_EQ(piece->GetPicture() != nullptr, c.shown);
        EXPECT_EQ(piece->GetCatchTouch(), c.shown);
        EXPECT_EQ(sticker->GetAnimation() != nullptr, c.shown);
        EXPECT_EQ(sticker->GetCatchTouch(), c.shown);
        if (c.shown)
        {
            EXPECT_EQ(piece->GetPicture()->GetTextureName(), "images/elements/gv/collection_night.png");
            // The sticker's frames stand still until it is clicked; play starts with the click.
            EXPECT_TRUE(sticker->GetAnimation()->IsStopped());
        }
        delete editor;
    }
}

TEST_F(SpecialObjectsTest, ACollectionPieceIsPickedUpWithAClick)
{
    world.SetLargerEdition(true);
    auto* piece = static_cast<CGVCollectionObject*>(Place("gv_collection", R"(collection_id="gv_collection_3")"));
    piece->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    // The find is recorded in the profile during the click itself, without waiting for the fade
    // that is still pending.
    EXPECT_TRUE(world.Player().IsCollectionItemFound("gv_collection_3"));
    EXPECT_FALSE(piece->GetCatchTouch());
    EXPECT_NE(piece->GetPendingHide(), nullptr);
    // Nobody walks to the piece: no worker is ordered, as the click alone collects it.
    EXPECT_EQ(piece->GetQueuedAction(), nullptr);
    // Found, the piece no longer appears on the level.
    auto* again = static_cast<CGVCollectionObject*>(Place("gv_collection", R"(collection_id="gv_collection_3")"));
    EXPECT_FALSE(again->IsOffered());
}

TEST_F(SpecialObjectsTest, AStickerIsRecordedWhenItsLastFrameShows)
{
    world.SetLargerEdition(true);
    auto* sticker = static_cast<CGVStickerObject*>(Place("gv_sticker", R"(sticker_id="gv_sticker_2")"));
    CSpriteAnimationWidget* animation = sticker->GetAnimation();
    ASSERT_NE(animation, nullptr);
    // Nine frames are numbered from 1, so getting from the first to the last takes eight steps.
    EXPECT_EQ(animation->GetFrames().size(), 9u);
    EXPECT_EQ(animation->GetFrameNumber(), 1);
    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "images/elements/gv/sticker/1.png");
    sticker->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    // Touch goes off with the click, so further clicks cannot restart the animation while it
    // plays.
    EXPECT_FALSE(sticker->GetCatchTouch());
    EXPECT_FALSE(animation->IsStopped());
    // Eight frame steps of 0.046 s: about 0.37 s after the click.
    world.Play(0.34f);
    // 0.34 s holds seven whole steps of 0.046 s (0.322 s), which brings frame 8. The last frame is
    // not up, so nothing is recorded and the sticker is not fading.
    EXPECT_FALSE(world.Player().IsStickerFound("gv_sticker_2"));
    EXPECT_EQ(sticker->GetPendingHide(), nullptr);
    // The total is now 0.40 s, past the eighth step at 0.368 s, so frame 9 shows and the sticker
    // is recorded.
    world.Play(0.06f);
    EXPECT_TRUE(world.Player().IsStickerFound("gv_sticker_2"));
    EXPECT_NE(sticker->GetPendingHide(), nullptr);
    EXPECT_EQ(animation->GetFrameNumber(), 9);
}

TEST_F(SpecialObjectsTest, ACollectibleSavesItsIdFromItsInitText)
{
    // The element has both an id and an init text. The id wins: "x = 1" is dropped and the id
    // takes its place.
    auto* piece =
        static_cast<CGVCollectionObject*>(Place("gv_collection", R"(collection_id="gv_collection_4" init="x = 1")"));
    EXPECT_EQ(piece->GetInitScript(), "gv_collection_4");
    // The level editor edits the id through the init text.
    piece->SetInitScript("gv_collection_5");
    // Saving moves the init text back into collection_id and writes init as empty, so the id is
    // not saved twice or as a script. The edited id 5 is written, not the loaded 4.
    EXPECT_EQ(
        GameWorld::Saved(*piece),
        R"(<object collection_id="gv_collection_5" flip="false" init="" click="" before_take="" hit="" after_take="" store=""/>)");
    // Saving changes the object too: its init text is empty afterwards.
    EXPECT_TRUE(piece->GetInitScript().empty());
    // pugixml reads a boolean by its first letter, so "yes" counts as true, and it is written back
    // in the plain form "true".
    auto* sticker = static_cast<CGVStickerObject*>(Place("gv_sticker", R"(sticker_id="gv_sticker_9" flip="yes")"));
    EXPECT_EQ(
        GameWorld::Saved(*sticker),
        R"(<object sticker_id="gv_sticker_9" flip="true" init="" click="" before_take="" hit="" after_take="" store=""/>)");
}

TEST_F(SpecialObjectsTest, TheLevelLoaderDoesNotRunACollectiblesId)
{
    world.UseOwnLevels();
    world.WriteData("xml/levels_gv/4/scene.xml", R"(<scene><object type="container" tag="300"/></scene>)");
    // The sticker's id is deliberately valid Lua. If the loader ran it like an ordinary init text,
    // it would set a global and give itself away. The scripted spot beside it has a real init text
    // as the counterpart.
    world.WriteData("xml/levels_gv/4/path.xml", R"(<points>
  <point id="0" x="0" y="0"><neighbours/></point>
</points>
<objects>
  <object type="gv_sticker" x="0" y="0" point="0" sticker_id="g_StickerRan = true"/>
  <object type="resource_scripted" x="0" y="0" point="0" init="g_ScriptedRan = true"/>
</objects>)");
    // The level files were written to the levels_gv folder, so the edition must be the larger one
    // before the level is loaded.
    world.SetLargerEdition(true);
    // The pool is a singleton. It is filled before the level is loaded and reset at the end, so
    // its persons do not pass into other tests.
    CPersonsPool::GetInstance().CreatePersons();
    ConsoleCapture console;
    world.Field().Clear();
    world.Field().LoadLevel(4, true);
    EXPECT_FALSE(console.HasErrors());
    // An empty text means that the global was never set.
    EXPECT_EQ(GameWorld::LuaGlobal("g_StickerRan"), "");
    // This proves that the loader does run init texts, without which the check on the sticker
    // would say nothing.
    EXPECT_EQ(GameWorld::LuaGlobal("g_ScriptedRan"), "true");
    ASSERT_EQ(world.Field().GetObjects().size(), 2u);
    // The id is not run, yet it is kept unchanged and can be asked for.
    EXPECT_EQ(static_cast<CGVStickerObject*>(world.Field().GetObjects()[0])->GetFindId(), "g_StickerRan = true");
    CPersonsPool::GetInstance().ResetPersons();
}

TEST_F(SpecialObjectsTest, ACollectibleWithoutAnIdIsReportedAndStaysInert)
{
    world.SetLargerEdition(true);
    for (const char* type : {"gv_collection", "gv_sticker"})
    {
        SCOPED_TRACE(type);
        ConsoleCapture console;
        auto* find = static_cast<CCollectibleObject*>(Place(type));
        EXPECT_TRUE(console.HasErrors());
        EXPECT_FALSE(find->IsOffered());
        EXPECT_FALSE(find->GetCatchTouch());
        // Touch is off, so a real click would not arrive. OnClick is called directly to show that
        // even then nothing is collected and no fade begins.
        find->OnClick();
        EXPECT_EQ(find->GetPendingHide(), nullptr);
    }
    // An empty id must not enter the profile, or every collectible without an id would count as
    // found.
    EXPECT_FALSE(world.Player().IsCollectionItemFound(""));
    EXPECT_FALSE(world.Player().IsStickerFound(""));
}

TEST_F(SpecialObjectsTest, ASearchPlaceWaitsHiddenForItsScript)
{
    // The content version is set before placing because it decides whether the place has a quest
    // mark. The last check of this test needs that mark.
    world.Config().SetInt("zarvokh_version", 3);
    auto* place = static_cast<CSearchPlaceObject*>(Place("obstacle_search_place", "", 40));
    EXPECT_EQ(place->GetPicture()->GetTextureName(), "images/elements/common/search_place.png");
    EXPECT_EQ(place->GetPicture()->GetLayer(), 1000);
    EXPECT_FALSE(place->GetCatchTouch());
    EXPECT_EQ(place->GetColor().GetA(), 0u);
    EXPECT_EQ(place->GetScale(), Vector(0, 0, 0));
    // The layer follows the y of the place less 100: 40 gives -60. The picture inside has a layer
    // of its own, 1000.
    EXPECT_EQ(place->GetLayer(), 40 - 100);
    // Hidden, it blocks all the same.
    EXPECT_TRUE(place->IsBlocking());

    // Show(true) skips the growing: colour and scale are final at once, with no frame played and
    // no sound.
    place->Show(true);
    EXPECT_TRUE(place->GetCatchTouch());
    EXPECT_EQ(place->GetColor().GetA(), 255u);
    EXPECT_EQ(place->GetScale(), Vector(1, 1, 1));
    EXPECT_TRUE(world.sounds.empty());

    // The hero searches it.
    place->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    ASSERT_NE(place->GetQueuedAction(), nullptr);
    EXPECT_EQ(place->GetQueuedAction()->kind, E_ACTION_ZARVOKH_RESEARCH);
    EXPECT_EQ(place->GetQueuedAction()->performer, E_PERFORMER_ZARVOKH);
    // The order has been checked and is dropped, so that no hero acts on it while the work is run
    // by hand.
    CGameActionManager::GetInstance().Clear();
    place->StartWork(nullptr);
    world.Play(1.04f);
    EXPECT_TRUE(place->IsTaked());
    // The end of the search has its own sound. The fade starts and the quest mark is completed in
    // the same step.
    EXPECT_EQ(Last(world.sounds), "game_2_common_search_end");
    EXPECT_NE(place->GetPendingHide(), nullptr);
    EXPECT_TRUE(place->GetQuestMark()->IsComplete());
}

TEST_F(SpecialObjectsTest, ASearchPlaceGrowsIntoViewAndCanBeHiddenAgain)
{
    auto* place = static_cast<CSearchPlaceObject*>(Place("obstacle_search_place"));
    place->Show(false);
    // Show(false) is the animated way in: it starts with a sound, and touch is on from the first
    // moment, before the place is fully visible.
    EXPECT_EQ(world.sounds, std::vector<std::string>{"game_2_common_search_place"});
    EXPECT_TRUE(place->GetCatchTouch());
    world.Play(0.16f);
    // After 0.16 s the place is part way in, neither clear nor opaque. After 0.36 s in total it
    // has reached full colour and size.
    EXPECT_GT(place->GetColor().GetA(), 0u);
    EXPECT_LT(place->GetColor().GetA(), 255u);
    world.Play(0.2f);
    EXPECT_EQ(place->GetColor().GetA(), 255u);
    EXPECT_FLOAT_EQ(place->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(place->GetScale().y, 1.0f);

    place->Hide();
    EXPECT_FALSE(place->GetCatchTouch());
    // Hiding counts the place as taken at once, so the road opens while the picture is still
    // fading. Code that hides a place must not expect it to block until the fade ends.
    EXPECT_TRUE(place->IsTaked());
    EXPECT_FALSE(place->IsBlocking());
    EXPECT_TRUE(RoadOpen());
    world.Play(0.34f);
    EXPECT_EQ(place->GetColor().GetA(), 0u);
    // The shrinking may end a rounding error away from zero, so a small tolerance is allowed here.
    EXPECT_NEAR(place->GetScale().x, 0.0f, 1e-5f);
}

TEST_F(SpecialObjectsTest, TheContentVersionDecidesTheSearchPlacesQuestMark)
{
    for (int version : {3, 2})
    {
        SCOPED_TRACE(version);
        world.Config().SetInt("zarvokh_version", version);
        auto* place = static_cast<CSearchPlaceObject*>(Place("obstacle_search_place"));
        // The quest mark comes with versions above 2: version 3 has it and version 2 does not.
        EXPECT_EQ(place->HasQuest(), version > 2);
        CQuestMark* mark = place->GetQuestMark();
        EXPECT_EQ(mark->IsVisible(), version > 2);
        const std::vector<CBasePathObject*> marked = world.Field().GetQuestMarkedObjects();
        // The first place is still in the field in the second round, so the search is for this
        // very object and not for an empty list.
        EXPECT_EQ(std::find(marked.begin(), marked.end(), place) != marked.end(), version > 2);
        if (version > 2)
        {
            EXPECT_EQ(mark->GetPosition(), Vector(0, -35, 0));
        }
        place->Hide();
        // Hiding a place without a search also completes its mark. With version 2 the mark object
        // exists all the same, so it can be asked, but it stays invisible and incomplete.
        EXPECT_EQ(mark->IsComplete(), version > 2);
    }
}

TEST_F(SpecialObjectsTest, ScriptsShowASearchPlace)
{
    Place("obstacle_search_place", R"(init="g_Place = this")");
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    auto* place = static_cast<CSearchPlaceObject*>(world.Field().GetObjects().back());
    // Placing an object in these tests does not run its init text, so it is run by hand here. It
    // stores the place in a global that the later scripts use.
    place->RunScript(place->GetInitScript());
    ConsoleCapture console;
    // The script runs with no "this" and reaches the place through the global alone, as a script
    // outside the object would.
    lua.RunWithThis(nullptr, "g_Place:Show(true)");
    EXPECT_FALSE(console.HasErrors());
    EXPECT_TRUE(place->GetCatchTouch());
    lua.RunWithThis(nullptr, "g_Place:Hide()");
    EXPECT_FALSE(console.HasErrors());
    EXPECT_TRUE(place->IsTaked());
}

TEST_F(SpecialObjectsTest, TheCompanionFightsAGuardOnItsSpot)
{
    // Guards and mummies stand still until the level starts.
    world.Scene().SetPaused(false);
    auto* companion = Create<CCompanion>();
    world.Field().GetPersons().SetCompanion(companion);
    auto* guard = Create<CGuard>();
    world.Layer().AddChild(guard);
    auto* spot = MakeSpot<CGuardPathObject>();
    // The link is made in both directions: the spot has to find the guard to stop and fade him,
    // and the guard has to find his spot.
    spot->SetPerson(guard);
    guard->SetPathObject(spot);
    EXPECT_EQ(spot->GetResourceId(), "guardian");
    EXPECT_EQ(spot->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("guardian"));
    EXPECT_TRUE(spot->GetObjectContainer()->GetCatchTouch());
    // A guard's spot never closes the road here: its purpose is to be clicked, not to be an
    // obstacle.
    EXPECT_FALSE(spot->IsBlocking());
    EXPECT_EQ(spot->GetPerson(), guard);

    spot->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    ASSERT_NE(spot->GetQueuedAction(), nullptr);
    EXPECT_EQ(spot->GetQueuedAction()->kind, E_ACTION_COMPANION_FIGHT_GUARD);
    EXPECT_EQ(spot->GetQueuedAction()->performer, E_PERFORMER_COMPANION);
    // The companion's order is cleared, as the fight is started by hand further down.
    CGameActionManager::GetInstance().Clear();

    // The guard was dismantling a building: that work stops when the fight starts.
    CBasePathObject* building = world.Place(R"(<object type="resource_wood" x="200" y="0" point="2"/>)");
    building->StartWork(nullptr);
    ASSERT_TRUE(building->IsWorking());
    // Both halves of the dismantling are set up by hand: the building's own timer and the guard's
    // working state with his target. The fight has to end both, and with 5 s of work the building
    // could not have finished by itself.
    guard->SetTargetObject(building);
    guard->SetWorking(true);
    // The spot is moved away from its point, so a bar placed from the road point would show up in
    // the wrong position.
    spot->SetPosition(Vector(150, 10));
    spot->StartWork(nullptr);
    EXPECT_FALSE(guard->IsWorking());
    EXPECT_FALSE(building->IsWorking());
    EXPECT_EQ(Last(world.sounds), "game_companion_guard");
    // The bar shows where the guard now stands, above the objects.
    CSliderWidget* bar = spot->GetProgressBar();
    EXPECT_EQ(bar->GetParent(), &world.BarLayer());
    // The bar sits at the spot's position plus the record's offset: 150 + 0 and 10 - 70 give (150,
    // -60).
    EXPECT_EQ(bar->GetWorldTransform().position, Vector(150, -60));

    // The spot is selected so that the end of the fight has a selection to remove, both in the
    // field and on the selector.
    spot->Select();
    world.Play(1.04f);
    EXPECT_TRUE(spot->IsTaked());
    // The fight sound runs as long as the fight does, so it has to be stopped explicitly. The list
    // holds it exactly once.
    EXPECT_EQ(world.stoppedSounds, std::vector<std::string>{"game_companion_guard"});
    EXPECT_EQ(world.Field().GetSelectedObject(), nullptr);
    EXPECT_FALSE(spot->GetGreenSelector()->IsVisible());
    // The guard fades out in 0.2 s.
    world.Play(0.26f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_FALSE(spot->GetCatchTouch());
}

TEST_F(SpecialObjectsTest, AVanishingGuardCancelsTheCompanionsWaitingOrder)
{
    // Guards and mummies stand still until the level starts.
    world.Scene().SetPaused(false);
    world.Field().GetPersons().SetCompanion(Create<CCompanion>());
    auto* guard = Create<CGuard>();
    world.Layer().AddChild(guard);
    auto* spot = MakeSpot<CGuardPathObject>();
    spot->SetPerson(guard);
    guard->SetPathObject(spot);
    // The click is accepted and leaves a queued order, which is what the vanishing guard must take
    // back.
    ASSERT_TRUE(spot->OnClick());
    EXPECT_TRUE(CGameActionManager::GetInstance().HasAction(spot));
    guard->Vanish();
    // His spot takes no more clicks at once; the order goes once he has faded.
    EXPECT_FALSE(spot->GetCatchTouch());
    world.Play(0.16f);
    // At 0.16 s the 0.2 s fade is still running and the order is still there. At 0.26 s in total
    // it is over and the order is gone.
    EXPECT_TRUE(CGameActionManager::GetInstance().HasAction(spot));
    world.Play(0.1f);
    EXPECT_FALSE(CGameActionManager::GetInstance().HasAction(spot));
    EXPECT_FALSE(spot->GetCatchTouch());
}

TEST_F(SpecialObjectsTest, AnInterruptedFightStopsItsSound)
{
    auto* spot = MakeSpot<CMummyPathObject>();
    // No mummy is linked to this spot, so starting and resetting the work must both cope without a
    // person.
    spot->StartWork(nullptr);
    EXPECT_EQ(Last(world.sounds), "level_34_mummy");
    spot->ResetWork();
    EXPECT_EQ(world.stoppedSounds, std::vector<std::string>{"level_34_mummy"});
    // A spot that is not fighting stops nothing.
    spot->ResetWork();
    // The second reset finds no fight, so the count stays at one. Stopping the sound is tied to a
    // running fight and not to each reset.
    EXPECT_EQ(world.stoppedSounds.size(), 1u);
}

TEST_F(SpecialObjectsTest, TheCompanionFightsAMummyOnItsSpot)
{
    // Guards and mummies stand still until the level starts.
    world.Scene().SetPaused(false);
    world.Field().GetPersons().SetCompanion(Create<CCompanion>());
    auto* mummy = Create<CMummy>();
    world.Layer().AddChild(mummy);
    auto* spot = MakeSpot<CMummyPathObject>();
    spot->SetPerson(mummy);
    mummy->SetPathObject(spot);
    EXPECT_EQ(spot->GetResourceId(), "mummy");
    EXPECT_EQ(mummy->GetPathObject(), spot);
    ASSERT_TRUE(spot->OnClick());
    EXPECT_EQ(spot->GetQueuedAction()->kind, E_ACTION_COMPANION_FIGHT_MUMMY);
    EXPECT_EQ(spot->GetQueuedAction()->performer, E_PERFORMER_COMPANION);
    CGameActionManager::GetInstance().Clear();
    spot->StartWork(nullptr);
    EXPECT_EQ(Last(world.sounds), "level_34_mummy");
    world.Play(1.04f);
    EXPECT_EQ(world.stoppedSounds, std::vector<std::string>{"level_34_mummy"});
    world.Play(0.26f);
    EXPECT_EQ(mummy->GetColor().GetA(), 0u);
    // Its person gone, the spot reads none.
    mummy->Destroy();
    // Destroying leaves the mummy in memory until the purge. After it the spot must read null and
    // not keep an address of something that is gone.
    GameWorld::Purge();
    EXPECT_EQ(spot->GetPerson(), nullptr);
    // The end of the work is called once more with no person left. The check is that it passes
    // without touching the lost mummy.
    spot->OnWorkComplete();
}

TEST_F(SpecialObjectsTest, ScriptsMakeTheSpecialObjects)
{
    ConsoleCapture console;
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    // A spot made by a script starts without a person, and SetPerson must accept nil. Lua needs no
    // separators between these statements.
    lua.RunWithThis(nullptr,
                    "local spot = CMummyPathObject() g_SpotHasPerson = spot:GetPerson() ~= nil spot:SetPerson(nil)");
    lua.RunWithThis(nullptr, "g_Scripted = CScriptedObject() g_Scripted:SetObstacle(false) "
                             "g_WasObstacle = g_Scripted:IsObstacle()");
    lua.RunWithThis(nullptr, "g_Ifrit = CIfritPathObject() g_Ifrit:Crash() g_IfritType = g_Ifrit:GetResourceId()");
    // This place was never loaded and stands on no layer, so Show and Hide have to work without a
    // record or a parent.
    lua.RunWithThis(nullptr, "g_Place = CSearchPlaceObject() g_Place:Show(true) g_Place:Hide()");
    // A method missing from the script binding, or a failing call in any of the four scripts,
    // would have printed an error by now.
    EXPECT_FALSE(console.HasErrors());
    EXPECT_EQ(GameWorld::LuaGlobal("g_SpotHasPerson"), "false");
    EXPECT_EQ(GameWorld::LuaGlobal("g_WasObstacle"), "false");
    // Made by a script, an object is not loaded: it has no type yet.
    EXPECT_EQ(GameWorld::LuaGlobal("g_IfritType"), "");
}

TEST_F(SpecialObjectsTest, TheIfritSwaysItsTop)
{
    auto* ifrit = static_cast<CIfritPathObject*>(Place("ifrit"));
    EXPECT_EQ(ifrit->GetResourceId(), "ifrit");
    EXPECT_EQ(ifrit->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("ifrit"));
    EXPECT_FALSE(ifrit->IsBlocking());
    CImageWidget* picture = ifrit->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTextureName(), "images/misc/level_36_ifrit/ifrit.png");
    TVZ::tarvel::particles::CEmmiterWidget* emitter = ifrit->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetZoneType(), TVZ::tarvel::particles::ZoneType_Mask);
    const Vector size = picture->GetSize();
    EXPECT_GT(size.x, 0.0f);
    // The emitter starts half the picture's size to the left and up, so its own corner falls on
    // the picture's corner and its mask lies over the drawn ifrit.
    EXPECT_EQ(emitter->GetPosition(), Vector(-size.x / 2, -size.y / 2, 0));
    // Coming right after the picture among the children draws the particles just above it.
    EXPECT_EQ(emitter->GetChildIndex(), picture->GetChildIndex() + 1);

    // A single frame of 0.1 s is played, so the sway time is exactly the t used below. Smaller
    // frames could add up to a slightly different value.
    world.Play(0.1f, 0.1f);
    const float t = 0.1f;
    // The expected values use the same sine table as the engine; std::sin could differ in the last
    // digits and fail the comparison.
    const float amplitude = 4.0f * TVZ::TableSin(t);
    const float accumulator = 50.0f * TVZ::TableCos(100.0f * t);
    // The first argument of atan2 is the large swing and the second the time. As t is positive,
    // the result stays between minus and plus half pi.
    const float lean = static_cast<float>(std::atan2(static_cast<double>(accumulator), static_cast<double>(t)));
    const Vector* corners = picture->GetMesh().m_CornerOffsets;
    // The two upper corners move in opposite directions: the left x by -amplitude, the right by
    // +amplitude. The lean is likewise added to one y and taken from the other, which tilts the
    // top edge.
    EXPECT_FLOAT_EQ(corners[0].x, -amplitude);
    EXPECT_FLOAT_EQ(corners[1].x, amplitude);
    EXPECT_FLOAT_EQ(corners[0].y, 1.6f * TVZ::TableSin(t) + lean);
    EXPECT_FLOAT_EQ(corners[1].y, 1.6f * TVZ::TableSin(1.35f * t) - lean);
    // The lower corners stay.
    EXPECT_EQ(corners[2], Vector());
    EXPECT_EQ(corners[3], Vector());
}

TEST_F(SpecialObjectsTest, TheIfritCrashesIntoItsParticles)
{
    // The delimiter x is needed again: the script ends in a bracket and a quote.
    auto* ifrit = static_cast<CIfritPathObject*>(Place("ifrit", R"x(click="this:Crash()")x"));
    TVZ::tarvel::particles::CEmmiterWidget* emitter = ifrit->GetEmitter();
    // With an empty pool the later comparison of live particles with the pool size would pass with
    // zero on both sides.
    ASSERT_GT(emitter->GetPoolSize(), 0);
    world.Play(0.2f);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    // The offset is taken after the last swaying frame, as the crash carries on from there.
    const Vector before = ifrit->GetPicture()->GetMesh().m_CornerOffsets[0];

    // A click runs its script, which starts the crash.
    ConsoleCapture console;
    ifrit->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    EXPECT_FALSE(console.HasErrors());
    EXPECT_TRUE(ifrit->IsCrashing());
    world.Play(0.1f, 0.1f);
    const Vector after = ifrit->GetPicture()->GetMesh().m_CornerOffsets[0];
    // One crash frame lowers x by 1.1 times 2.0 = 2.2 and y by 2.0 from the stored offset. Had the
    // sway still been running, it would have overwritten the corner.
    EXPECT_FLOAT_EQ(after.x, before.x - 1.1f * 2.0f);
    EXPECT_FLOAT_EQ(after.y, before.y - 2.0f);
    world.Play(0.9f, 0.1f);
    // Up to 1.0 s into the crash (0.1 + 0.9) the picture is still shown and no particle is out.
    // The next frame, at 1.1 s, ends it.
    EXPECT_TRUE(ifrit->GetPicture()->IsVisible());
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    world.Play(0.1f, 0.1f);
    EXPECT_FALSE(ifrit->IsCrashing());
    EXPECT_FALSE(ifrit->GetPicture()->IsVisible());
    // The whole pool is released in the very frame that hides the picture, so the particles take
    // its place without a gap.
    EXPECT_EQ(emitter->GetLiveCount(), emitter->GetPoolSize());
    // Once: the particles die out and no more follow.
    world.Play(3.0f, 0.1f);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
}
