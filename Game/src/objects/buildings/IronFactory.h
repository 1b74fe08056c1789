#pragma once

#include "objects/buildings/ProducingBuilding.h"

// The iron factory ("building_iron"): once built it makes iron, more at each level.
class CIronFactory : public CProducingBuilding
{
protected:
    const SFamily& GetFamily() const override;
    // One iron pile ("resource_iron").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
};
