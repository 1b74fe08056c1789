/*
 * Supplies the stone data and the single product kind that the shared production code works with.
 */
#include "objects/buildings/StoneFactory.h"

#include "level/BalanceConfig.h"
#include "objects/StoneObject.h"
#include "ui/WidgetRegistry.h"

const CProducingBuilding::SFamily& CStoneFactory::GetFamily() const
{
    // The final false has the persons shown during production and faded out when the stone flies
    // out.
    static const SFamily family = {CBalanceConfig::HOUSE_STONE, "/buildings/stone",
                                   "xml/screens/game/buildings_persons/stone.xml", "building_produce_stone",
                                   "building_complete_stone", false};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CStoneFactory::GetProductKinds() const
{
    return {{[] { return TVZ::tarvel::Create<CStoneObject>(); }, "resource_stone"}};
}
