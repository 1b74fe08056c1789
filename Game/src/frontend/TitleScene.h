#pragma once

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// What the front end's windows use of the title scene: the widget their windows and dialogs are
// added to, and the label with the current player's name.
class ITitleScene
{
public:
    virtual ~ITitleScene() = default;

    // The title scene as the parent of the windows it shows.
    virtual TVZ::tarvel::ui::CBaseWidget* GetSceneWidget() = 0;
    // Shows the current player's name (the spare profile's while none is current).
    virtual void UpdatePlayerName() = 0;
};

// The title scene in existence, or null: a new title scene sets it and its destructor clears it.
extern ITitleScene* g_TitleScene;
