#pragma once

#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

// The bobbing arrow of the tutorial's steps (layout type "tutorial_arrow"): a picture that goes
// up and down without end.
class CTutorialArrow : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* TYPE_NAME = "tutorial_arrow";
    static constexpr const char* PICTURE_LAYOUT = "xml/screens/game/tutorial_arrow.xml";
    static constexpr float BOB_HEIGHT = 20.0f;
    static constexpr float BOB_TIME = 0.6f;

    // The picture and its endless up-and-down.
    void Init() override;

    TVZ::tarvel::ui::CBaseWidget* GetPicture() const { return m_Picture.Get(); }

private:
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Picture;
};
