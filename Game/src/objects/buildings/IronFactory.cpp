/*
 * Describes iron to the producing-building base: GetFamily returns one shared settings record, and
 * GetProductKinds pairs a creator of iron objects with its resource name.
 */
#include "objects/buildings/IronFactory.h"

#include "level/BalanceConfig.h"
#include "objects/IronObject.h"
#include "ui/WidgetRegistry.h"

const CProducingBuilding::SFamily& CIronFactory::GetFamily() const
{
    static const SFamily family = {CBalanceConfig::HOUSE_IRON, "/buildings/iron",
                                   "xml/screens/game/buildings_persons/iron.xml", "building_produce_iron",
                                   "building_complete_iron", false};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CIronFactory::GetProductKinds() const
{
    // The creator is a function, so a fresh object is made at each call.
    return {{[] { return TVZ::tarvel::Create<CIronObject>(); }, "resource_iron"}};
}
