#pragma once

#include "objects/BasePathObject.h"
#include "ui/ImageWidget.h"

// A place the hero searches ("obstacle_search_place"). In a level it starts hidden and takes no
// clicks until a script shows it; the hero's research then makes it fade away. With a content
// version above 2 it carries a quest mark.
class CSearchPlaceObject : public CBasePathObject
{
public:
    static constexpr const char* PICTURE = "images/elements/common/search_place.png";

    // The quest flag and the picture; with a game scene the place starts hidden (no clicks,
    // transparent, scale 0).
    void Load(const pugi::xml_node& node) override;
    // Drawn 100 layers lower; the quest mark shows above the place when it has one.
    void OnAddedToParent() override;
    // The hero's research (order kind 13).
    bool OnClick() override;
    // The closing sound; the place fades away and its quest mark is complete.
    void OnWorkComplete() override;
    // Until it is taken, also while it is hidden.
    bool IsBlocking() override { return !IsTaked(); }

    // Shows the place and lets it take clicks: at once, or growing in 0.3 s with its sound.
    void Show(bool instant);
    // Hides the place in 0.3 s and marks it taken, so that it no longer blocks.
    void Hide();

    bool HasQuest() const { return m_Quest; }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

protected:
    void RunBoundScript(TVZ::CLuaManager& lua, const std::string& text) override;

private:
    void CompleteQuest();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    bool m_Quest = false;
};
