#pragma once

#include "objects/ClipObstacleObject.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// A tuft of grass on the road that a worker tears out ("obstacle_grass"): its tufts sway out of
// step, and each pull throws blades about.
class CGrassObject : public CClipObstacleObject
{
public:
    static constexpr const char* EFFECT_FILE = "xml/effects/grass.xml";

    CGrassObject();
    // The clips (the idle clip at a random point of its sway) and the stopped emitter.
    void Load(const pugi::xml_node& node) override;
    // The tearing sound, then a third of the emitter's particles at once.
    void OnHit() override;
    // "animations/grass.xml".
    std::string GetClipFile() const override;

    TVZ::tarvel::particles::CEmmiterWidget* GetEmitter() const { return m_Emitter.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::particles::CEmmiterWidget> m_Emitter;
};
