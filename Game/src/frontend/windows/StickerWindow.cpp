/*
 * Writes a sticker's counts and picture into the parts that InitNotice looked up.
 */
#include "frontend/windows/StickerWindow.h"

#include "ui/ImageWidget.h"

void CStickerWindow::SetSticker(const std::string& id, int found, int total)
{
    SetProgress(found, total);
    if (TVZ::tarvel::ui::CImageWidget* picture = GetPicture())
        picture->SetTexture(PicturePath(id));
}
