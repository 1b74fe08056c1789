/*
 * Links the eleven building type names to their classes in the given factory, through its
 * RegisterClass template. It keeps no state of its own, so the entries live in the factory passed
 * in.
 */
#include "objects/buildings/RegisterBuildingTypes.h"

#include "level/PathObjectFactory.h"
#include "objects/buildings/FoodFactory.h"
#include "objects/buildings/FunicularBuilding.h"
#include "objects/buildings/GoldFactory.h"
#include "objects/buildings/GuardTowerBuilding.h"
#include "objects/buildings/IronFactory.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/Market.h"
#include "objects/buildings/MasterBuilding.h"
#include "objects/buildings/StoneFactory.h"
#include "objects/buildings/WarriorBuilding.h"
#include "objects/buildings/WoodFactory.h"

void RegisterBuildingTypes(CPathObjectFactory& factory)
{
    // Name and class are paired by hand and nothing checks that they match: exchanging two strings
    // would still compile, but "building_food" would then stand for another class.
    factory.RegisterClass<CFoodFactory>("building_food");
    factory.RegisterClass<CFunicularBuilding>("building_funicular");
    factory.RegisterClass<CGoldFactory>("building_gold");
    factory.RegisterClass<CGuardTowerBuilding>("building_guard_tower");
    factory.RegisterClass<CIronFactory>("building_iron");
    factory.RegisterClass<CStoneFactory>("building_stone");
    factory.RegisterClass<CWoodFactory>("building_wood");
    factory.RegisterClass<CMarket>("building_market");
    factory.RegisterClass<CMasterBuilding>("building_master");
    factory.RegisterClass<CWarriorBuilding>("building_warrior");
    factory.RegisterClass<CMainBuilding>("building_main");
}
