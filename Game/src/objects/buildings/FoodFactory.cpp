/*
 * Gives the producing-building base its food settings and a creator for its product, and adds one
 * widget of extra animations. Load puts that widget in the object container, and
 * GetAdditionalLayout names its layout file for a level and a side, both for the list of later
 * layouts and for the level change. A level change keeps the widget and replaces only its children
 * while it is faded out.
 */
#include "objects/buildings/FoodFactory.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "level/BalanceConfig.h"
#include "objects/FoodObject.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

const CProducingBuilding::SFamily& CFoodFactory::GetFamily() const
{
    static const SFamily family = {CBalanceConfig::HOUSE_FOOD, "/buildings/food",
                                   "xml/screens/game/buildings_persons/food.xml", "building_produce_food",
                                   "building_complete_food", true};
    return family;
}

std::vector<std::pair<CProducingBuilding::ProductCreator, const char*>> CFoodFactory::GetProductKinds() const
{
    return {{[] { return Create<CFoodObject>(); }, "resource_food"}};
}

void CFoodFactory::Load(const pugi::xml_node& node)
{
    CProducingBuilding::Load(node);
    auto* additional = Create<ui::CBaseWidget>();
    m_Additional.Reset(additional);
    if (ui::CBaseWidget* container = GetObjectContainer())
        container->AddChild(additional);
}

std::string CFoodFactory::GetAdditionalLayout(int level, bool flipped)
{
    return std::string(flipped ? "xml/screens/game/food_additional_flip_" : "xml/screens/game/food_additional_") +
           std::to_string(level) + ".xml";
}

void CFoodFactory::ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const
{
    CProducingBuilding::ListLaterPictures(pictures, layouts);
    // Starts above the present level: at level 1 of 3 this lists the layouts of levels 2 and 3, at
    // the top level none.
    for (int level = m_Level + 1; level <= m_MaxLevel; ++level)
        layouts.push_back(GetAdditionalLayout(level, IsDrawnFlipped()));
}

void CFoodFactory::AddLevelChangeActions(helpers::CActionQueue& queue, int level)
{
    ui::CBaseWidget* additional = m_Additional.Get();
    queue.AddAction(new helpers::CShowAction(0.4f, m_NextLook.Get(), helpers::EasingType_Linear, 0.15f));
    queue.AddAction(new helpers::CHideAction(0.25f, additional, helpers::EasingType_Linear, 0.0f));
    queue.AddAction(new helpers::CHideAction(0.25f, m_CurrentLook.Get(), helpers::EasingType_Linear, 0.3f));
    // Queued behind the fade-outs, so the children change while unseen. Opacity 0 is set after the
    // load, which gives the fade-in below its starting point.
    queue.AddAction(MakeCallback([this, level] {
        if (ui::CBaseWidget* animations = m_Additional.Get())
        {
            animations->RemoveAllChildren();
            animations->LoadFromFile(GetAdditionalLayout(level, IsDrawnFlipped()));
            animations->SetOpacity(0.0f);
        }
        SwapLooks(level);
    }));
    queue.AddAction(new helpers::CShowAction(0.2f, additional, helpers::EasingType_Linear, 0.0f));
}
