#pragma once

#include "core/Vector.h"
#include "ui/BaseWidgetEvent.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
class CCursorWidget;
class CTextWidget;
}

namespace TVZ::tarvel::helpers
{
class CReplayHelper;
}

namespace TVZ::tarvel::managers
{
// Owns the root of the widget tree and the one current scene under it, knows the scenes by name
// and runs the widget side of every frame: update, draw (the own cursor last) and the step after
// the draw. With "cheats" on it also serves the debug keys and the statistics overlay.
class CScenesManager
{
public:
    using SceneFactory = std::function<ui::CBaseWidget*()>;

    // Debug keys (virtual-key codes).
    static constexpr int KEY_SHIFT = 0x10;
    static constexpr int KEY_OVERLAY = 192; // the key left of 1

    static CScenesManager& GetInstance();
    virtual ~CScenesManager() = default;

    // The own mouse cursor: never in the tree, drawn last while the player uses it.
    virtual ui::CCursorWidget* GetCursor() const { return m_Cursor; }
    virtual void SetCursor(ui::CCursorWidget* cursor) { m_Cursor = cursor; }

    // Makes the root container and the statistics overlay (once).
    void Init();
    ui::CBaseWidget* GetRoot() const;
    // The current scene; null when there is none (or a script deleted it).
    ui::CBaseWidget* GetCurrentScene() const;
    // The statistics overlay (hidden until its key is pressed).
    ui::CTextWidget* GetOverlay() const;

    // Stores the factory of a scene name (a second one replaces the first).
    void RegisterScene(const std::string& name, SceneFactory factory);
    bool IsSceneRegistered(const std::string& name) const;
    // A new scene of the name; null (with an error line) for a name without a factory.
    ui::CBaseWidget* CreateScene(const std::string& name);
    // Makes a scene of the name current; an unknown name keeps the current scene.
    void ChangeScene(const std::string& name);
    // Replaces the current scene: the old one is destroyed (its unused resources go after the
    // frame), the new one is added to the root and published to the scripts as "g_Scene".
    void SetScene(ui::CBaseWidget* scene);

    // The frame's update (dt in seconds): input replay, the root, the statistics.
    void Update(float dt);
    // The frame's draw: the root's walk, then the own cursor when the player uses it.
    void Draw();
    // After the draw: the child lists, a requested reload, the request queue.
    void PostFrame();

    // The root's key up, then the debug keys.
    ui::ReturnCodes OnKeyUp(int key);
    // Pointer events of the input replay: recorded, then handed to the root.
    ui::ReturnCodes OnMouseMove(const TVZ::Vector& position);
    ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button);
    ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button);

    // Queues a request for the step after the draw (0: unload unused resources).
    void AddRequest(int request);
    bool IsReloadRequested() const { return m_ReloadRequested; }

    // The statistics of the last full second.
    int GetFramesPerSecond() const { return m_FramesPerSecond; }
    double GetAverageUpdateTime() const { return m_AverageUpdate; }
    double GetAverageDrawTime() const { return m_AverageDraw; }
    // The overlay's text (the bare format until the first second is over).
    const std::wstring& GetStatisticsText() const { return m_StatisticsText; }

    helpers::CReplayHelper& GetReplay() const;

private:
    CScenesManager();

    static double Now();
    void UpdateStatistics();
    void Reload();
    void ServeRequests();
    bool ServeShiftKey(int key);
    void ToggleOwnCursor();
    void MakeOverlay();

    ui::CCursorWidget* m_Cursor = nullptr;
    ui::CBaseWidget* m_Root = nullptr;
    ui::CTextWidget* m_Overlay = nullptr;
    std::weak_ptr<const void> m_OverlayLife;
    ui::CBaseWidget* m_Scene = nullptr;
    std::weak_ptr<const void> m_SceneLife;
    std::deque<int> m_Requests;

    // Statistics: this second's counts and sums, and the last full second's values.
    int m_DrawsThisSecond = 0;
    double m_Seconds = 0.0;
    int m_Updates = 0;
    double m_UpdateTime = 0.0; // milliseconds
    double m_DrawTime = 0.0;
    int m_CountedDraws = 0;
    double m_AverageUpdate = 0.0;
    double m_AverageDraw = 0.0;
    double m_DrawStart = 0.0;
    int m_FramesPerSecond = 0;
    std::wstring m_StatisticsText;

    bool m_ReloadRequested = false;
    std::map<std::string, SceneFactory> m_Factories;
};
} // namespace TVZ::tarvel::managers
