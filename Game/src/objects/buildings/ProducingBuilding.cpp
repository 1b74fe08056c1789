/*
 * Carries a product through its cycle, with the subclass supplying the family data and the product
 * kinds. Load builds the persons and OnAddedToParent creates the products, hidden and disabled, so
 * both must run before Produce has anything to show. Produce picks a product, flies it out and
 * hooks OnProductDone to its work. CollectProduct is the direct way, giving the goods without a
 * flight. Both ways restart production, and the family's personsWhileWaiting flag decides on which
 * side of the cycle the persons are seen.
 */
#include "objects/buildings/ProducingBuilding.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/ShowAction.h"
#include "level/BalanceConfig.h"
#include "level/EditorScene.h"
#include "level/GameServices.h"
#include "persons/orders/GameActionManager.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
constexpr float FADE_TIME = 0.4f;
// How high above the landing place the product's flight curve goes.
constexpr float FLIGHT_RISE = 50.0f;
} // namespace

void CProducingBuilding::Load(const pugi::xml_node& node)
{
    const SFamily& family = GetFamily();
    // A family with house -1 gets maximum level 1 without asking the balance table. The value is
    // set first so that it is in place while the base class loads the record.
    m_MaxLevel = family.house >= 0 ? CBalanceConfig::GetInstance().GetHouseMaxLevel(family.house) : 1;
    CBaseBuilding::Load(node);
    ApplySkinFallback();
    auto* persons = Create<CBaseWidget>();
    persons->LoadFromFile(family.personsLayout);
    persons->SetVisible(false);
    m_Persons.Reset(persons);
    AddChild(persons);
    CreateLooks();
    m_Kind = E_BUILDING_PRODUCING;
    m_CurrentProduct.Reset(nullptr);
}

void CProducingBuilding::OnAddedToParent()
{
    CBaseBuilding::OnAddedToParent();
    // Products already in the list mean this is a repeated attachment, which must not create a
    // second set.
    if (g_SceneEditor || !m_Products.empty())
        return;
    CreateProducts();
}

void CProducingBuilding::CreateProducts()
{
    CBaseWidget* parent = GetParent();
    for (const auto& [create, id] : GetProductKinds())
    {
        CBasePathObject* product = create();
        if (!product)
            continue;
        product->SetResourceId(id);
        product->PlaceAtPoint(GetPoint());
        product->UpdateRequirements();
        product->SetVisible(false);
        product->SetDisabled(true);
        // One layer above the building, so a building on layer 10 has its products on 11.
        product->SetLayer(GetLayer() + 1);
        // The products become children of the building's parent, not of the building, which is why
        // m_Products holds references that may turn null.
        KeepOutside(product);
        m_Products.emplace_back(product);
        if (parent)
            parent->AddChild(product);
    }
}

std::vector<CBasePathObject*> CProducingBuilding::GetProducts() const
{
    std::vector<CBasePathObject*> products;
    for (const CWidgetRef<CBasePathObject>& ref : m_Products)
    {
        // Products that are gone are left out, so a position in this result can differ from the
        // index GetProduct takes.
        if (CBasePathObject* product = ref.Get())
            products.push_back(product);
    }
    return products;
}

CBasePathObject* CProducingBuilding::GetProduct(size_t index) const
{
    // The bound also catches a negative int cast by the caller: -1 becomes a huge size_t and
    // yields null.
    return index < m_Products.size() ? m_Products[index].Get() : nullptr;
}

CBasePathObject* CProducingBuilding::ChooseProduct()
{
    return GetProduct(0);
}

CBasePathObject* CProducingBuilding::GetProductToCollect(bool force)
{
    (void)force;
    return ChooseProduct();
}

const CBasePathObject::Items* CProducingBuilding::GetProductGives() const
{
    // Null without a record, in which case callers set no override on the product.
    return m_Config ? &m_Config->gives : nullptr;
}

void CProducingBuilding::PrepareProduct(CBasePathObject* product)
{
    // The fade of the last collection ends now (its last step forgets it).
    if (helpers::CActionQueue* hide = product->GetPendingHide())
        hide->Stop();
    // Transparent but visible, because the flight's show action fades it in from here.
    product->SetOpacity(0.0f);
    product->SetVisible(true);
    product->SetTaked(false);
    product->SetCatchTouch(true);
    product->SetScale(GetScale());
    if (const Items* gives = GetProductGives())
    {
        product->SetGivesOverride(gives);
        if (gives->empty())
            TVZ::PrintError("The building \"%s\" lists no goods in its record \"%s\": its product gives nothing",
                            GetResourceId().c_str(), GetConfigKey().c_str());
    }
    // The flight starts at the building's own position; AddFlight adds the product offset for its
    // end.
    product->SetPosition(GetPosition());
}

void CProducingBuilding::FacePersons()
{
    // Both signs are written, so an earlier mirroring is undone when the building is no longer
    // drawn flipped.
    if (CBaseWidget* persons = m_Persons.Get())
        persons->SetScaleX(IsDrawnFlipped() ? -1.0f : 1.0f);
}

void CProducingBuilding::AddFlight(helpers::CActionQueue& queue, CBasePathObject* product)
{
    const TVZ::Vector target = GetPosition() + m_ProductPosition;
    // Y grows downwards: a target at y 300 gets its control point at y 250, which bends the path
    // upwards.
    const TVZ::Vector control = target + TVZ::Vector(0.0f, -FLIGHT_RISE, 0.0f);
    queue.AddAction(new helpers::CShowAction(FADE_TIME, product, helpers::EasingType_Linear, 0.0f));
    queue.AddAction(
        new helpers::CMoveToBezierAction(FADE_TIME, product, target, control, helpers::EasingType_Linear, -1.0f));
    // The callback runs after the flight, when the product may already be gone, so it holds a
    // reference instead of the raw pointer. Enabling it last keeps the product disabled until it
    // has landed.
    CWidgetRef<CBasePathObject> landed(product);
    queue.AddAction(MakeCallback([landed] {
        if (CBasePathObject* shown = landed.Get())
            shown->SetDisabled(false);
    }));
}

void CProducingBuilding::FadePersons(bool in)
{
    CBaseWidget* persons = m_Persons.Get();
    if (!persons)
        return;
    auto* queue = Create<helpers::CActionQueue>();
    if (in)
        queue->AddAction(new helpers::CShowAction(FADE_TIME, persons, helpers::EasingType_Linear, 0.0f));
    else
        queue->AddAction(new helpers::CHideAction(FADE_TIME, persons, helpers::EasingType_Linear, 0.0f));
    AddChild(queue);
}

void CProducingBuilding::Produce()
{
    CBasePathObject* product = ChooseProduct();
    if (!product)
        return;
    m_CurrentProduct.Reset(product);
    const SFamily& family = GetFamily();
    if (family.produceSound)
        CGameServices::PlaySound(family.produceSound);
    PrepareProduct(product);
    CBaseWidget* persons = m_Persons.Get();
    auto* queue = Create<helpers::CActionQueue>();
    // Persons who work during production are queued to fade out ahead of the product's flight; the
    // other kind is queued to fade in after it.
    if (!family.personsWhileWaiting && persons)
        queue->AddAction(new helpers::CHideAction(FADE_TIME, persons, helpers::EasingType_Linear, 0.0f));
    AddFlight(*queue, product);
    if (family.personsWhileWaiting && persons)
    {
        persons->SetOpacity(0.0f);
        FacePersons();
        queue->AddAction(new helpers::CShowAction(FADE_TIME, persons, helpers::EasingType_Linear, 0.0f));
    }
    AddChild(queue);
    // The product can outlive the building, since the parent holds it. The life token is therefore
    // tested before the captured building is used.
    product->SetSecondCallback([this, alive = GetLifeToken()] {
        if (!alive.expired())
            OnProductDone();
    });
}

void CProducingBuilding::OnProductDone()
{
    // Production is restarted even at level 0; only the change of persons needs a built house.
    RestartProduction();
    if (m_Level <= 0)
        return;
    if (GetFamily().personsWhileWaiting)
    {
        FadePersons(false);
        return;
    }
    // Made transparent first, so that the fade in starts from nothing.
    if (CBaseWidget* persons = m_Persons.Get())
        persons->SetOpacity(0.0f);
    FadePersons(true);
}

bool CProducingBuilding::CollectProduct(bool force)
{
    // An unforced call needs a timer below zero; at exactly 0.0 it still returns false.
    if (!force && m_ProductionTimer >= 0.0f)
        return false;
    CBasePathObject* product = GetProductToCollect(force);
    // A worker on the way to the product, or at work on it, fetches it himself.
    if (!product || CGameActionManager::GetSceneQueue().HasAction(product) || product->IsWorking())
        return false;
    m_CurrentProduct.Reset(product);
    // A forced product may never have passed PrepareProduct, so its goods are set here, before
    // GiveResources uses them.
    if (const Items* gives = GetProductGives())
        product->SetGivesOverride(gives);
    product->GiveResources(this);
    product->StartWork(nullptr);
    product->SetDisabled(true);
    RestartProduction();
    return true;
}

void CProducingBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    const SFamily& family = GetFamily();
    PresentLevelChange(m_Level, family.completeSound);
    if (family.personsWhileWaiting)
        return;
    if (CBaseWidget* persons = m_Persons.Get())
        persons->SetOpacity(0.0f);
    // A lowered building, or one whose timer stands at NO_CYCLE, keeps its persons transparent.
    if (!lowering && m_ProductionTimer != NO_CYCLE)
        FadePersons(true);
}

void CProducingBuilding::HidePersons()
{
    if (CBaseWidget* persons = m_Persons.Get())
        persons->SetVisible(false);
}
