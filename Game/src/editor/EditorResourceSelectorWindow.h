#pragma once

#include "windows/GameWindow.h"

#include <string>

// A palette of the level editor: a set of buttons named by path-object type names. A click on
// one adds an object of that type to the level, hanging on the pointer, and closes the palette;
// Escape closes it without adding anything. It appears and disappears at once.
class CEditorResourceSelectorWindow : public CGameWindow
{
public:
    static constexpr const char* RESOURCES_LAYOUT = "xml/screens/editor/resource_selector.xml";
    static constexpr const char* BUILDINGS_LAYOUT = "xml/screens/editor/buildings_selector.xml";
    // The holder of the type buttons, and the tag of a type button in it.
    static constexpr int TAG_HOLDER = 300;
    static constexpr int TAG_TYPE_BUTTON = 100;

    // A new window (initialised and registered), without its layout yet.
    static CEditorResourceSelectorWindow* Create();

    // Loads the palette of resources and obstacles (true) or of buildings (false) and binds its
    // type buttons and its key listener. The window goes with its editor.
    void Setup(bool resources);

    // Fully opaque at once.
    void PlayShowAnimation() override;
    // Fully transparent at once.
    void PlayHideAnimation() override;

private:
    // Adds an object of the type to the open editor and closes the palette.
    void OnTypeButton(const std::string& type);
};
