/*
 * Enters eleven building types in the factory, handing RegisterType a creation function for each
 * name. RegisterBuildingTypes pairs the same names with the same classes through RegisterClass, so
 * changing one list alone makes the two differ.
 */
#include "objects/buildings/RegisterBuildings.h"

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
#include "ui/WidgetRegistry.h"

namespace
{
// The lambda captures nothing, as the class is fixed by T. Registering creates no building; a new
// T is made on each call of the stored function, for example a CMarket under "building_market".
template <class T>
void Add(CPathObjectFactory& factory, const char* name)
{
    factory.RegisterType(name, [] { return TVZ::tarvel::Create<T>(); });
}
} // namespace

void RegisterBuildings(CPathObjectFactory& factory)
{
    Add<CFoodFactory>(factory, "building_food");
    Add<CFunicularBuilding>(factory, "building_funicular");
    Add<CGoldFactory>(factory, "building_gold");
    Add<CGuardTowerBuilding>(factory, "building_guard_tower");
    Add<CIronFactory>(factory, "building_iron");
    Add<CStoneFactory>(factory, "building_stone");
    Add<CWoodFactory>(factory, "building_wood");
    Add<CMarket>(factory, "building_market");
    Add<CMasterBuilding>(factory, "building_master");
    Add<CWarriorBuilding>(factory, "building_warrior");
    Add<CMainBuilding>(factory, "building_main");
}
