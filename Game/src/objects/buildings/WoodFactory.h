#pragma once

#include "objects/buildings/ProducingBuilding.h"

// The wood factory ("building_wood"): once built it makes wood, more at each level.
class CWoodFactory : public CProducingBuilding
{
protected:
    const SFamily& GetFamily() const override;
    // One wood pile ("resource_wood").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
};
