#pragma once

#include "core/Vector.h"
#include "ui/BaseWidgetEvent.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::managers
{
// Owns the root of the widget tree and runs the widget side of every frame.
class CScenesManager
{
public:
    static CScenesManager& GetInstance();

    // Makes the root container: root flag, the screen's size, updatable, catching touch and keys.
    void Init();
    ui::CBaseWidget* GetRoot() const { return m_Root; }

    // The frame's update walk (dt in seconds).
    void Update(float dt);
    // The frame's draw walk.
    void Draw();
    // After the draw: pending adds joined, destroyed widgets dropped.
    void PostFrame();
    // The root's key up.
    ui::ReturnCodes OnKeyUp(int key);

private:
    CScenesManager() = default;

    ui::CBaseWidget* m_Root = nullptr;
};
} // namespace TVZ::tarvel::managers
