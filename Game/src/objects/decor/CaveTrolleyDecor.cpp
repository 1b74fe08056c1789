/*
 * Rolls a mine trolley back and forth between two points with a chain of queued actions.
 * LoadFromXml builds the parts, works out the run time and starts Run; the last action of each run
 * calls Run again for the opposite point. The queue changes only m_WheelSpeed, and Update hands
 * that value to the wheel animations.
 */
#include "objects/decor/CaveTrolleyDecor.h"

#include "core/Console.h"
#include "core/Random.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/FloatToAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/SleepAction.h"
#include "ui/ImageWidget.h"
#include "ui/LayoutLoader.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <cmath>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SCALE = 0.75f;

struct SWheelPlace
{
    float x;
    float y;
    int layer;
};
// The first two in front of the body, the last two behind it.
constexpr SWheelPlace WHEELS[4] = {{2.0f, 29.0f, 2}, {-40.0f, 11.0f, 2}, {37.0f, 18.0f, 0}, {-5.0f, 0.0f, 0}};

float ReadFloat(const pugi::xml_node& element, const char* name)
{
    return ui::CLayoutLoader::ReadFloat(element.attribute(name).value());
}

// A random wait from least to least + spread seconds.
float RandomWait(float least, float spread)
{
    // The quotient lies between 0 and 1, so RandomWait(1.8, 0.4) gives 1.8 to 2.2 seconds.
    return static_cast<float>(TVZ::Rand()) / static_cast<float>(TVZ::kRandMax) * spread + least;
}
} // namespace

ui::CSpriteAnimationWidget* CCaveTrolleyDecor::GetWheel(int i) const
{
    return i >= 0 && i < 4 ? m_Wheels[static_cast<size_t>(i)].Get() : nullptr;
}

void CCaveTrolleyDecor::LoadFromXml(const pugi::xml_node& element)
{
    ui::CImageWidget* body = CreateImageWidget(BODY);
    body->SetLayer(1);
    m_Body.Reset(body);
    SetScaleF(SCALE, SCALE, SCALE);
    AddChild(body);
    SetSize(body->GetSize().Scale(SCALE));
    // The default stands in only for a missing attribute; a written speed of 0 is kept and caught
    // by the run time check further down.
    m_Speed = element.attribute("speed") ? ReadFloat(element, "speed") : DEFAULT_SPEED;
    for (size_t i = 0; i < m_Wheels.size(); ++i)
    {
        auto* wheel = Create<ui::CSpriteAnimationWidget>();
        wheel->InitAnimation(WHEEL, 3, 0.04f, ui::AnimationType_ForwardLoop, 1);
        wheel->SetPosition(TVZ::Vector(WHEELS[i].x, WHEELS[i].y, 0.0f));
        wheel->SetLayer(WHEELS[i].layer);
        m_Wheels[i].Reset(wheel);
        AddChild(wheel);
    }
    m_P1 = TVZ::Vector(ReadFloat(element, "p1_x"), ReadFloat(element, "p1_y"), 0.0f);
    m_P2 = TVZ::Vector(ReadFloat(element, "p2_x"), ReadFloat(element, "p2_y"), 0.0f);
    m_Length = (m_P2 - m_P1).GetLength();
    // 300 units at the default speed of 100 take 3 seconds.
    m_RunTime = m_Length / m_Speed;
    // Run flips the index before using it, so 0 here sends the first run to p2.
    m_Index = 0;
    SetPosition(m_P1);

    const std::string cargo = element.attribute("cargo").value();
    if (cargo == "gold" || cargo == "wood")
    {
        ui::CImageWidget* load = CreateImageWidget("images/misc/cave_trolley/" + cargo + ".png");
        load->SetPosition(TVZ::Vector(0.0f, cargo == "gold" ? -20.0f : -28.0f, 0.0f));
        // Hidden for the first way; the end of a run to p2 shows it.
        load->SetVisible(false);
        m_Cargo.Reset(load);
        body->AddChild(load);
    }
    // SetScaleF above sets the x scale too, so the mirroring has to come after it.
    if (element.attribute("flip").as_bool())
        SetScaleX(-SCALE);
    // The negated comparison also catches the NaN of speed 0 with p1 on p2, as well as zero and
    // negative times; the second test catches the infinity of speed 0 over a real distance.
    if (!(m_RunTime > 0.0f) || !std::isfinite(m_RunTime))
    {
        TVZ::PrintError("The mine trolley \"%s\" cannot roll (speed %g over %g units): it stands at its first point",
                        GetName().c_str(), m_Speed, m_Length);
        m_RunTime = 0.0f;
        return;
    }
    Run();
}

void CCaveTrolleyDecor::Run()
{
    // The former run has finished: it goes after the frame.
    if (helpers::CActionQueue* former = m_Run.Get())
        former->Destroy();
    m_Index = 1 - m_Index;
    const TVZ::Vector target = m_Index == 1 ? m_P2 : m_P1;
    const std::weak_ptr<const void> alive = GetLifeToken();
    // The callbacks capture the trolley's bare pointer, so each is guarded by its life token
    // against running once the trolley has gone.
    auto guarded = [alive](std::function<void()> body) {
        auto* action = new helpers::CCallbackAction(std::move(body));
        action->SetGuard(alive);
        return action;
    };
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(RandomWait(1.8f, 0.4f)));
    queue->AddAction(new helpers::CMoveToAction(m_RunTime, this, target, helpers::EasingType_CubicInOut, 0.0f));
    // The wheels speed up during the first half of the roll and slow down during the second: 1.5
    // seconds each for a run of 3 seconds.
    queue->AddAction(
        new helpers::CFloatToAction(m_RunTime * 0.5f, &m_WheelSpeed, 1.0f, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(
        new helpers::CFloatToAction(m_RunTime * 0.5f, &m_WheelSpeed, 0.0f, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(guarded([this] {
        for (auto& wheel : m_Wheels)
        {
            if (ui::CSpriteAnimationWidget* animation = wheel.Get())
                animation->Stop();
        }
        // Switched while the trolley stands still: shown on reaching p2 for the way back, hidden
        // on reaching p1.
        if (ui::CImageWidget* cargo = m_Cargo.Get())
            cargo->SetVisible(m_Index == 1);
    }));
    queue->AddAction(new helpers::CSleepAction(RandomWait(1.5f, 0.5f)));
    // The wheel speed is 0 at this point, so the restarted wheels begin to turn only when the next
    // run raises it.
    queue->AddAction(guarded([this] {
        for (auto& wheel : m_Wheels)
        {
            if (ui::CSpriteAnimationWidget* animation = wheel.Get())
                animation->Play();
        }
    }));
    // This queue is still inside its own last callback when Run destroys it, so it depends on the
    // removal being put off until after the frame.
    queue->AddAction(guarded([this] { Run(); }));
    m_Run.Reset(queue);
    AddChild(queue);
}

ReturnCodes CCaveTrolleyDecor::Update(float dt)
{
    const ReturnCodes result = IBaseDecor::Update(dt);
    for (auto& wheel : m_Wheels)
    {
        if (ui::CSpriteAnimationWidget* animation = wheel.Get())
            animation->SetSpeed(m_WheelSpeed);
    }
    return result;
}
