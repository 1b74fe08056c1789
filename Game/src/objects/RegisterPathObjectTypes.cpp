/*
 * Fills the factory with pairs of a type name and a C++ class, so that an object can be made from
 * its name alone. The names are the ones used in level files, so changing a string here cuts off
 * the levels that use it, while a class can be renamed freely. The path objects are listed here
 * one by one, and the buildings are handed on to their own function with the same factory.
 * RegisterPathObjects() enters the same names for the same classes through the factory's
 * RegisterType(), so a type added to one list is not known to the other.
 */
#include "objects/RegisterPathObjectTypes.h"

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
#include "objects/buildings/RegisterBuildingTypes.h"

void RegisterPathObjectTypes(CPathObjectFactory& factory)
{
    // Resources, collectibles and the scripted spot.
    factory.RegisterClass<CScriptedObject>("resource_scripted");
    // From here on the "resource_" prefix is a naming habit and not a rule that this code checks;
    // the string is passed on exactly as written.
    factory.RegisterClass<CBerryObject>("resource_berry");
    factory.RegisterClass<CBoxObject>("resource_box");
    // The two "gv_" names carry no "resource_" prefix although they stand among the resources.
    factory.RegisterClass<CGVCollectionObject>("gv_collection");
    factory.RegisterClass<CGVStickerObject>("gv_sticker");
    factory.RegisterClass<CFeatherObject>("resource_feather");
    factory.RegisterClass<CFoodObject>("resource_food");
    factory.RegisterClass<CFoodTreeObject>("resource_food_tree");
    factory.RegisterClass<CGoldObject>("resource_gold");
    factory.RegisterClass<CIronObject>("resource_iron");
    factory.RegisterClass<CLightningObject>("resource_lightning");
    factory.RegisterClass<CMushroomObject>("resource_mushroom");
    // The plain sand pile; its name differs from that of the quicksand below only in the prefix,
    // so swapping the two would put the wrong class on the road.
    factory.RegisterClass<CSandObject>("resource_sand");
    factory.RegisterClass<CScarecrowSuit>("resource_scarecrow_suit");
    factory.RegisterClass<CSpringObject>("resource_spring");
    factory.RegisterClass<CStoneObject>("resource_stone");
    factory.RegisterClass<CWoodObject>("resource_wood");

    // Obstacles and the search place ("obstacle_sand" is the quicksand, not the sand resource).
    factory.RegisterClass<CAcidObject>("obstacle_acid");
    factory.RegisterClass<CAcidGVObject>("obstacle_acid_gv");
    factory.RegisterClass<CBoulderObject>("obstacle_boulder");
    // The gold boulder is a class with a name of its own, not a setting of the plain boulder.
    factory.RegisterClass<CBoulderGoldObject>("obstacle_boulder_gold");
    factory.RegisterClass<CBreakdownObject>("obstacle_breakdown");
    factory.RegisterClass<CBridgeObject>("obstacle_bridge");
    factory.RegisterClass<CCobbleObject>("obstacle_cobble");
    factory.RegisterClass<CDeadTreeObject>("obstacle_dead_tree");
    factory.RegisterClass<CFoottrapObject>("obstacle_foottrap");
    factory.RegisterClass<CGarlicObject>("obstacle_garlic");
    factory.RegisterClass<CGrassObject>("obstacle_grass");
    factory.RegisterClass<CMirrorObject>("obstacle_mirror");
    factory.RegisterClass<CPitObject>("obstacle_pit");
    // One name covers all five looks of the plant bridge. The look is read later from
    // "bridge_type" in Load(), so a new look needs no line here.
    factory.RegisterClass<CPlantBridgeObject>("obstacle_plant_bridge");
    factory.RegisterClass<CPrickleObject>("obstacle_prickle");
    factory.RegisterClass<CRockObject>("obstacle_rock");
    factory.RegisterClass<CQuicksandObject>("obstacle_sand");
    // In spite of its prefix this class derives straight from CBasePathObject and not from
    // CObstacleObject, and it decides for itself when it blocks.
    factory.RegisterClass<CSearchPlaceObject>("obstacle_search_place");
    factory.RegisterClass<CSnagObject>("obstacle_snag");
    factory.RegisterClass<CStruchokObject>("obstacle_struchok");
    factory.RegisterClass<CSwampObject>("obstacle_swamp");

    // The ifrit.
    factory.RegisterClass<CIfritPathObject>("ifrit");

    // Buildings.
    RegisterBuildingTypes(factory);
}
