/*
 * Gives the factory a creation function for each path-object name, so that the code which makes
 * objects needs no knowledge of their classes. The local helper Add() turns a class and a name
 * into such a function, and the list below calls it once per type; nothing is created until the
 * factory runs the function. Buildings are added at the end by their own function, into the same
 * factory.
 */
#include "objects/RegisterPathObjects.h"

#include "level/PathObjectFactory.h"
#include "objects/AcidGVObject.h"
#include "objects/AcidObject.h"
#include "objects/BerryObject.h"
#include "objects/BoulderGoldObject.h"
#include "objects/BoulderObject.h"
#include "objects/BoxObject.h"
#include "objects/BreakdownObject.h"
#include "objects/BridgeObject.h"
#include "objects/CobbleObject.h"
#include "objects/DeadTreeObject.h"
#include "objects/FeatherObject.h"
#include "objects/FoodObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/FoottrapObject.h"
#include "objects/GVCollectionObject.h"
#include "objects/GVStickerObject.h"
#include "objects/GarlicObject.h"
#include "objects/GoldObject.h"
#include "objects/GrassObject.h"
#include "objects/IfritPathObject.h"
#include "objects/IronObject.h"
#include "objects/LightningObject.h"
#include "objects/MirrorObject.h"
#include "objects/MushroomObject.h"
#include "objects/PitObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/PrickleObject.h"
#include "objects/QuicksandObject.h"
#include "objects/RockObject.h"
#include "objects/SandObject.h"
#include "objects/ScarecrowSuit.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "objects/SnagObject.h"
#include "objects/SpringObject.h"
#include "objects/StoneObject.h"
#include "objects/StruchokObject.h"
#include "objects/SwampObject.h"
#include "objects/WoodObject.h"
#include "objects/buildings/RegisterBuildings.h"
#include "ui/WidgetRegistry.h"

namespace
{
// The class appears in no parameter, so it cannot be deduced and each call has to name it in angle
// brackets. The full class definition is needed at that point, which is why the header of each
// listed class is included above.
template <class T>
void Add(CPathObjectFactory& factory, const char* name)
{
    // The function captures nothing: the class is fixed when the code is compiled, so it may be
    // kept and called long after Add() has returned. It passes no arguments to Create(), so
    // whatever sets one object apart from another of its class has to come later, as from the node
    // given to Load().
    factory.RegisterType(name, [] { return TVZ::tarvel::Create<T>(); });
}
} // namespace

void RegisterPathObjects(CPathObjectFactory& factory)
{
    // Resources, collectibles and the scripted spot.
    Add<CScriptedObject>(factory, "resource_scripted");
    // The order of these calls carries no data from one to the next; each pair stands on its own.
    Add<CBerryObject>(factory, "resource_berry");
    Add<CBoxObject>(factory, "resource_box");
    Add<CGVCollectionObject>(factory, "gv_collection");
    Add<CGVStickerObject>(factory, "gv_sticker");
    Add<CFeatherObject>(factory, "resource_feather");
    Add<CFoodObject>(factory, "resource_food");
    Add<CFoodTreeObject>(factory, "resource_food_tree");
    Add<CGoldObject>(factory, "resource_gold");
    Add<CIronObject>(factory, "resource_iron");
    Add<CLightningObject>(factory, "resource_lightning");
    Add<CMushroomObject>(factory, "resource_mushroom");
    Add<CSandObject>(factory, "resource_sand");
    // Shares its base, CSimpleResourceObject, with the sand pile; only the finished class is
    // entered, and the bases in between need no name.
    Add<CScarecrowSuit>(factory, "resource_scarecrow_suit");
    Add<CSpringObject>(factory, "resource_spring");
    Add<CStoneObject>(factory, "resource_stone");
    Add<CWoodObject>(factory, "resource_wood");

    // Obstacles and the search place ("obstacle_sand" is the quicksand, not the sand resource).
    Add<CAcidObject>(factory, "obstacle_acid");
    Add<CAcidGVObject>(factory, "obstacle_acid_gv");
    Add<CBoulderObject>(factory, "obstacle_boulder");
    Add<CBoulderGoldObject>(factory, "obstacle_boulder_gold");
    Add<CBreakdownObject>(factory, "obstacle_breakdown");
    Add<CBridgeObject>(factory, "obstacle_bridge");
    Add<CCobbleObject>(factory, "obstacle_cobble");
    Add<CDeadTreeObject>(factory, "obstacle_dead_tree");
    Add<CFoottrapObject>(factory, "obstacle_foottrap");
    Add<CGarlicObject>(factory, "obstacle_garlic");
    Add<CGrassObject>(factory, "obstacle_grass");
    Add<CMirrorObject>(factory, "obstacle_mirror");
    Add<CPitObject>(factory, "obstacle_pit");
    // The object starts with look 0 and takes its real one in Load(), so a single creation
    // function serves the five looks.
    Add<CPlantBridgeObject>(factory, "obstacle_plant_bridge");
    Add<CPrickleObject>(factory, "obstacle_prickle");
    Add<CRockObject>(factory, "obstacle_rock");
    Add<CQuicksandObject>(factory, "obstacle_sand");
    // It is created visible; Load() hides it when a game scene exists, and a script shows it
    // later.
    Add<CSearchPlaceObject>(factory, "obstacle_search_place");
    Add<CSnagObject>(factory, "obstacle_snag");
    Add<CStruchokObject>(factory, "obstacle_struchok");
    Add<CSwampObject>(factory, "obstacle_swamp");

    // The ifrit.
    Add<CIfritPathObject>(factory, "ifrit");

    // Buildings.
    RegisterBuildings(factory);
}
