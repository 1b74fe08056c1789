/*
 * Runs the base class's production cycle with five possible products instead of one. ChooseProduct
 * draws an index through TakeQueuedResource, turns it into a product and keeps it in
 * m_CurrentProduct. An unforced collection delivers that same product, and OnProductDone clears it
 * once the building stands.
 */
#include "objects/buildings/Market.h"

#include "level/ResourceCounters.h"
#include "objects/FoodObject.h"
#include "objects/GoldObject.h"
#include "objects/IronObject.h"
#include "objects/StoneObject.h"
#include "objects/WoodObject.h"
#include "ui/WidgetRegistry.h"

using TVZ::tarvel::Create;

const CProducingBuilding::SFamily& CMarket::GetFamily() const
{
    static const SFamily family = {-1, "/buildings/market", "xml/screens/game/buildings_persons/market.xml", nullptr,
                                   nullptr, true};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CMarket::GetProductKinds() const
{
    // The order here is the index that ChooseProduct passes to GetProduct: index 2 gives stone, so
    // reordering would change what a queued number delivers.
    return {
        {[] { return Create<CFoodObject>(); }, "market_resource_food"},
        {[] { return Create<CWoodObject>(); }, "market_resource_wood"},
        {[] { return Create<CStoneObject>(); }, "market_resource_stone"},
        {[] { return Create<CIronObject>(); }, "market_resource_iron"},
        {[] { return Create<CGoldObject>(); }, "market_resource_gold"},
    };
}

void CMarket::AddItemToQueue(int index)
{
    m_Queue.push_back(index);
}

CBasePathObject* CMarket::ChooseProduct()
{
    const int index = TakeQueuedResource(m_Queue, "market");
    CBasePathObject* product = GetProduct(static_cast<size_t>(index));
    m_CurrentProduct.Reset(product);
    return product;
}

CBasePathObject* CMarket::GetProductToCollect(bool force)
{
    // Choosing draws another index from the queue, so an unforced collection must reuse the
    // product already chosen.
    return force ? ChooseProduct() : m_CurrentProduct.Get();
}

void CMarket::OnProductDone()
{
    RestartProduction();
    if (m_Level <= 0)
        return;
    m_CurrentProduct.Reset(nullptr);
    FadePersons(false);
}

void CMarket::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    PresentLevelChange(m_Level, nullptr, false);
}
