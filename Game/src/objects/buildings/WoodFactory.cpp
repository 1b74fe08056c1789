/*
 * Supplies the wood-specific data, the family record and the kind of product, that the shared
 * producing building works with.
 */
#include "objects/buildings/WoodFactory.h"

#include "level/BalanceConfig.h"
#include "objects/WoodObject.h"
#include "ui/WidgetRegistry.h"

const CProducingBuilding::SFamily& CWoodFactory::GetFamily() const
{
    // Static because the caller receives a reference, which must stay valid after the call.
    static const SFamily family = {CBalanceConfig::HOUSE_WOOD, "/buildings/wood",
                                   "xml/screens/game/buildings_persons/wood.xml", "building_produce_wood",
                                   "building_complete_wood", false};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CWoodFactory::GetProductKinds() const
{
    return {{[] { return TVZ::tarvel::Create<CWoodObject>(); }, "resource_wood"}};
}
