#pragma once

#include "objects/buildings/ProducingBuilding.h"

#include <cstdint>
#include <deque>

// The market ("building_market"): built once, it then produces one of the five resources per
// cycle, the next one the level's scripts queued or, with an empty queue, one at random. Each of
// its five products gives what its own record gives.
class CMarket : public CProducingBuilding
{
public:
    // Appends a resource index (E_RESOURCE_FOOD ... E_RESOURCE_GOLD) to the products to come.
    void AddItemToQueue(int index);
    // The presentation without a sound of its own and without marking again.
    void SetLevel(int level, bool lowering) override;

    const std::deque<int32_t>& GetQueue() const { return m_Queue; }

protected:
    const SFamily& GetFamily() const override;
    // The five products, by resource index ("market_resource_food" ... "market_resource_gold").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
    // The queue's front index (removed), or a random one; it becomes the current product.
    CBasePathObject* ChooseProduct() override;
    // Forced: the next product chosen; else the product shown last.
    CBasePathObject* GetProductToCollect(bool force) override;
    // Products give their own record's goods.
    const Items* GetProductGives() const override { return nullptr; }
    // The next cycle; the product shown is gone and the persons fade out.
    void OnProductDone() override;

private:
    std::deque<int32_t> m_Queue;
};
