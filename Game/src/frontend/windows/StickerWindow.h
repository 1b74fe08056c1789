#pragma once

#include "frontend/windows/FindNoticeWindow.h"

#include <string>

// The notice of a sticker found during play: the sticker's picture and how many stickers are
// found so far.
class CStickerWindow : public CFindNoticeWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/sticker.xml";

    void Init() override { InitNotice(LAYOUT, "Sticker window"); }
    // The progress text and the picture "images/gv/stickers/<id>.png" (the id goes in unchanged).
    void SetSticker(const std::string& id, int found, int total);
    static std::string PicturePath(const std::string& id) { return "images/gv/stickers/" + id + ".png"; }
};
