#pragma once

#include "helpers/ActionQueue.h"
#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <string>

namespace TVZ::tarvel::ui
{
// The base of every window: hidden (disabled and transparent) until shown, shown and hidden
// with a short fade and scale and a sound, optionally modal (it takes all input and pauses what
// lies below it), darkening the screen behind it, and closed by Escape.
class CWindowWidget : public CBaseWidget
{
public:
    static constexpr int kEscape = 27;
    static constexpr float kAnimationTime = 0.2f;

    CWindowWidget() = default;
    ~CWindowWidget() override;

    void Init() override;
    // "is_modal", "is_darker", "esc".
    void LoadFromXml(const pugi::xml_node& element) override;
    ReturnCodes OnMouseMove(const TVZ::Vector& position) override;
    ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    ReturnCodes OnKeyDown(int key) override;
    // Escape hides the window unless a child took the key.
    ReturnCodes OnKeyUp(int key) override;
    // A shown modal window stops the update of the siblings below it.
    ReturnCodes Update(float dt) override;
    // The darkening behind the window.
    ReturnCodes Draw() override;

    virtual void OnShow() {}
    virtual void OnShowFinished() {}
    virtual void OnHide() {}
    // The game's windows take themselves off their parent here.
    virtual void OnHideFinished() {}
    // Fades in from 0 and grows from 0.4 to 1 in 0.2 s, then OnShowFinished.
    virtual void PlayShowAnimation();
    // Fades out and grows to 1.3 in 0.2 s, then OnHideFinished.
    virtual void PlayHideAnimation();
    virtual bool GetDarker() const { return m_Darker; }
    virtual void SetDarker(bool darker) { m_Darker = darker; }
    virtual bool GetCloseOnEsc() const { return m_CloseOnEsc; }
    virtual void SetCloseOnEsc(bool close) { m_CloseOnEsc = close; }
    virtual const std::string& GetOpenSound() const { return m_OpenSound; }
    virtual void SetOpenSound(const std::string& sound) { m_OpenSound = sound; }
    virtual const std::string& GetCloseSound() const { return m_CloseSound; }
    virtual void SetCloseSound(const std::string& sound) { m_CloseSound = sound; }

    // Enables the window and plays its show animation and open sound; the caller adds the
    // window to a parent first.
    void Show();
    // Disables the window at once and plays its hide animation and close sound.
    void Hide();

    bool IsModal() const { return m_Modal; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool IsShown() const { return m_Shown; }
    // The show or hide animation that runs now (null when none does).
    helpers::CActionQueue* GetAnimation() const { return m_Animation.Get(); }

protected:
    // Replaces the running animation (which ends without its callback) by a new one.
    void StartAnimation(helpers::CActionQueue* queue);
    // Appends the animation's last step: OnShowFinished (shown) or OnHideFinished, then the
    // queue goes, so finished queues do not pile up.
    void AddFinish(helpers::CActionQueue* queue, bool shown);
    // The shown mark alone, for windows that come and go without their animations.
    void SetShown(bool shown) { m_Shown = shown; }

private:
    void EndAnimation(helpers::CActionQueue* queue);

    bool m_Modal = false;
    bool m_Shown = false;
    bool m_Darker = true;
    bool m_CloseOnEsc = true;
    std::string m_OpenSound;
    std::string m_CloseSound;
    COwnedChild<helpers::CActionQueue> m_Animation;
};
} // namespace TVZ::tarvel::ui
