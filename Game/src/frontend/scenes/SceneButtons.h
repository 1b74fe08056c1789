#pragma once

#include <functional>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The buttons of a scene's layout: a direct child of the scene with its tag acts on a normal
// click while the scene lives.
class CSceneButtons
{
public:
    // False when the scene has no button of that tag among its children.
    static bool Bind(TVZ::tarvel::ui::CBaseWidget& scene, int tag, std::function<void()> action);
};
