/*
 * Creates the image child in Init, which must run before GetImage can return a picture.
 */
#include "ui/CursorWidget.h"

#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::tarvel::ui
{
CCursorWidget::~CCursorWidget() = default;

void CCursorWidget::Init()
{
    CImageWidget* image = Create<CImageWidget>();
    m_Image.Reset(image);
    AddChild(image);
}
} // namespace TVZ::tarvel::ui
