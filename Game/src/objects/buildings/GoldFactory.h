#pragma once

#include "objects/buildings/ProducingBuilding.h"

// The gold factory ("building_gold"): once built it makes gold, more at each level.
class CGoldFactory : public CProducingBuilding
{
protected:
    const SFamily& GetFamily() const override;
    // One gold pile ("resource_gold").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
};
