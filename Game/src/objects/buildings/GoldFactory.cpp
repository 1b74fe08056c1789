/*
 * Describes gold to the producing-building base: GetFamily returns one shared settings record, and
 * GetProductKinds pairs a creator of gold objects with its resource name.
 */
#include "objects/buildings/GoldFactory.h"

#include "level/BalanceConfig.h"
#include "objects/GoldObject.h"
#include "ui/WidgetRegistry.h"

const CProducingBuilding::SFamily& CGoldFactory::GetFamily() const
{
    static const SFamily family = {CBalanceConfig::HOUSE_GOLD, "/buildings/gold",
                                   "xml/screens/game/buildings_persons/gold.xml", "building_produce_gold",
                                   "building_complete_gold", false};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CGoldFactory::GetProductKinds() const
{
    // The creator is a function, so a fresh object is made at each call.
    return {{[] { return TVZ::tarvel::Create<CGoldObject>(); }, "resource_gold"}};
}
