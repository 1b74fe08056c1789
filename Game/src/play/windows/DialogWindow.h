#pragma once

#include "windows/GameWindow.h"

// The conversations of a level: two portraits and a speech panel, remark after remark, as the
// level scripts build them (the script global "g_DialogWindow"). Made anew for each level and
// kept in the scene's blocked update container. The remarks come with the dialogues.
class CDialogWindow : public CGameWindow
{
public:
    // Hidden until a script shows it. Not persistent: it goes with its level's scene.
    void Init() override;
};
