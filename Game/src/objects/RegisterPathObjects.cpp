#include "objects/RegisterPathObjects.h"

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
#include "objects/buildings/RegisterBuildings.h"
#include "ui/WidgetRegistry.h"

namespace
{
template <class T>
void Add(CPathObjectFactory& factory, const char* name)
{
    factory.RegisterType(name, [] { return TVZ::tarvel::Create<T>(); });
}
} // namespace

void RegisterPathObjects(CPathObjectFactory& factory)
{
    // Resources.
    Add<CBerryObject>(factory, "resource_berry");
    Add<CBoxObject>(factory, "resource_box");
    Add<CFeatherObject>(factory, "resource_feather");
    Add<CFoodObject>(factory, "resource_food");
    Add<CFoodTreeObject>(factory, "resource_food_tree");
    Add<CGoldObject>(factory, "resource_gold");
    Add<CIronObject>(factory, "resource_iron");
    Add<CLightningObject>(factory, "resource_lightning");
    Add<CMushroomObject>(factory, "resource_mushroom");
    Add<CSandObject>(factory, "resource_sand");
    Add<CScarecrowSuit>(factory, "resource_scarecrow_suit");
    Add<CSpringObject>(factory, "resource_spring");
    Add<CStoneObject>(factory, "resource_stone");
    Add<CWoodObject>(factory, "resource_wood");
    // Buildings.
    RegisterBuildings(factory);
}
