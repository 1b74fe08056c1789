#pragma once

#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <vector>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
}

// The first scene of a run (the scene "splash"): the logos "Branch/1" to "Branch/5" (".jpg",
// ".png", ".jpeg") one after another, each fading in, standing and fading out; a button release
// ends the current fade or wait. Then the scene named by "after_splash_scene" follows.
class CSceneSplash : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr int MAX_LOGOS = 5;
    static constexpr float LOGO_TIME = 2.3f;
    static constexpr float FADE_TIME = 1.0f;

    // Empties the scene and shows the logos.
    void Init() override;
    // Finds the logos and queues their fades, then the change to the next scene.
    virtual void ShowLogos();
    // A release skips the queue's front action.
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    // Changes to the scene named by "after_splash_scene".
    void Finish();

    const std::vector<TVZ::tarvel::ui::CImageWidget*>& GetLogos() const { return m_Logos; }
    // The logos' queue; null once it ran empty through releases.
    TVZ::tarvel::helpers::CActionQueue* GetQueue() const { return m_Queue.Get(); }

private:
    std::vector<TVZ::tarvel::ui::CImageWidget*> m_Logos;
    float m_LogoTime = LOGO_TIME;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_Queue;
};
