#pragma once

#include "windows/GameWindow.h"

// The extras of the title screen: wallpapers, soundtrack, stickers, concept art, biographies and
// the collection. This form opens and closes; the pages come with the extras screens.
class CExtraWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/extra.xml";
    static constexpr int TAG_CLOSE = 108;

    void Init() override;
    void OnHideFinished() override { LeaveParent(); }
};
