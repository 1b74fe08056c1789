#pragma once

#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"
#include "ui/OwnedChild.h"

namespace TVZ::tarvel::ui
{
// The holder of the mouse-cursor picture; the scenes manager sets the picture and moves it.
class CCursorWidget : public CBaseWidget
{
public:
    CCursorWidget() = default;
    ~CCursorWidget() override;

    void Init() override;

    CImageWidget* GetImage() const { return m_Image.Get(); }

private:
    COwnedChild<CImageWidget> m_Image;
};
} // namespace TVZ::tarvel::ui
