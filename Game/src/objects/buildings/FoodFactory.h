#pragma once

#include "objects/buildings/ProducingBuilding.h"

#include <string>

// The food factory ("building_food"): once built it makes food, more at each level. Its persons
// show while a product waits, and each level change brings the level's extra animations.
class CFoodFactory : public CProducingBuilding
{
public:
    // The family's parts, then the widget of the extra animations in the container.
    void Load(const pugi::xml_node& node) override;

    TVZ::tarvel::ui::CBaseWidget* GetAdditionalAnimations() const { return m_Additional.Get(); }
    // "xml/screens/game/food_additional_<level>.xml", or the "food_additional_flip_" one.
    static std::string GetAdditionalLayout(int level, bool flipped);
    // The further levels' pictures and extra animations.
    void ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const override;

protected:
    const SFamily& GetFamily() const override;
    // One food pile ("resource_food").
    std::vector<std::pair<ProductCreator, const char*>> GetProductKinds() const override;
    // The extra animations fade out with the old look and come back with the new level's.
    void AddLevelChangeActions(TVZ::tarvel::helpers::CActionQueue& queue, int level) override;

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Additional;
};
