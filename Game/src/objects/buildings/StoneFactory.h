#pragma once

#include "objects/buildings/ProducingBuilding.h"

// The stone factory ("building_stone"): once built it makes stone, more at each level.
class CStoneFactory : public CProducingBuilding
{
protected:
    const SFamily& GetFamily() const override;
    // One stone pile ("resource_stone").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
};
