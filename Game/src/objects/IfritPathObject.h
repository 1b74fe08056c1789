#pragma once

#include "objects/BasePathObject.h"
#include "ui/ImageWidget.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// The ifrit of one level ("ifrit"): a picture whose top sways until a script makes it crash; then
// its top widens and rises for 1.1 s and it bursts into particles shaped like itself.
class CIfritPathObject : public CBasePathObject
{
public:
    static constexpr const char* PICTURE = "images/misc/level_36_ifrit/ifrit.png";
    static constexpr const char* EFFECT_FILE = "xml/effects/ifrit.xml";
    static constexpr float CRASH_TIME = 1.1f;

    // The picture and, over it, the emitter whose particles start on the picture's opaque pixels.
    void Load(const pugi::xml_node& node) override;
    // From now on the picture's top corners follow the sway.
    void OnAddedToParent() override;
    // The work timer, then the sway or the crash.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Starts the crash.
    void Crash();

    bool IsCrashing() const { return m_Crashing; }
    float GetCrashTimer() const { return m_CrashTimer; }
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetEmitter() const { return m_Emitter.Get(); }

protected:
    void RunBoundScript(TVZ::CLuaManager& lua, const std::string& text) override;

private:
    void Sway(float dt, TVZ::Vector& upperLeft, TVZ::Vector& upperRight);
    void StepCrash(float dt, TVZ::Vector& upperLeft, TVZ::Vector& upperRight);

    float m_SwayTime = 0.0f;
    float m_SwayAccumulator = 0.0f;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
    // Whether the picture's corner offsets are followed (from OnAddedToParent on).
    bool m_CornersKnown = false;
    bool m_Crashing = false;
    float m_CrashTimer = 0.0f;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::particles::CEmmiterWidget> m_Emitter;
};
