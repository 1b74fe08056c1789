#pragma once

#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"
#include "ui/OwnedChild.h"

#include <array>
#include <string>

namespace TVZ::tarvel::ui
{
class CSpriteAnimationWidget;
}
namespace TVZ::tarvel::helpers
{
class CActionQueue;
}

// A mine trolley of the level's background ("decor_cave_trolley"; attributes speed, p1_x, p1_y,
// p2_x, p2_y, cargo, flip): it waits, rolls empty to p2, waits, and rolls back to p1 with its
// cargo ("gold" or "wood"), for ever, its wheels turning as fast as it rolls.
class CCaveTrolleyDecor : public IBaseDecor
{
public:
    static constexpr float DEFAULT_SPEED = 100.0f;
    static constexpr const char* BODY = "images/misc/cave_trolley/body.png";
    static constexpr const char* WHEEL = "images/misc/cave_trolley/wheel.png";

    // The body, the four wheels and the cargo at p1, then the first run. A trolley whose run
    // would take no time or for ever (speed 0, p1 on p2) stays at p1.
    void LoadFromXml(const pugi::xml_node& element) override;
    // The wheels turn at the wheel speed.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    float GetSpeed() const { return m_Speed; }
    float GetRunTime() const { return m_RunTime; }
    // The point it rolls to (or stands at): 0 p1, 1 p2.
    int GetIndex() const { return m_Index; }
    float GetWheelSpeed() const { return m_WheelSpeed; }
    const TVZ::Vector& GetP1() const { return m_P1; }
    const TVZ::Vector& GetP2() const { return m_P2; }
    TVZ::tarvel::ui::CImageWidget* GetBody() const { return m_Body.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetCargo() const { return m_Cargo.Get(); }
    TVZ::tarvel::ui::CSpriteAnimationWidget* GetWheel(int i) const;

private:
    // One way: a wait, the roll with the wheels speeding up and slowing down, a wait, the next.
    void Run();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Body;
    TVZ::Vector m_P1;
    TVZ::Vector m_P2;
    float m_Length = 0.0f;
    float m_RunTime = 0.0f;
    float m_Speed = DEFAULT_SPEED;
    float m_WheelSpeed = 0.0f;
    int m_Index = 0;
    std::array<TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CSpriteAnimationWidget>, 4> m_Wheels;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Cargo;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue> m_Run;
};
