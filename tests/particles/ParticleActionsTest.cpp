/*
 * Runs timed actions that move an emitter's origin and checks the origin at chosen moments. An
 * action is started, stepped by seconds and may be finished early, either by hand or through an
 * action queue. The emitter is the shared state: actions write its origin, their results depend on
 * its scale, and new particles start from it.
 */
#include "ParticleFixture.h"
#include "helpers/ActionQueue.h"
#include "helpers/MoveByParticleAction.h"
#include "helpers/MoveToBezierParticleAction.h"
#include "helpers/MoveToParticleAction.h"
#include "ui/WidgetRegistry.h"

#include <cmath>
#include <memory>

using namespace TVZ::tarvel::helpers;
using TVZ::Vector;

TEST_F(ParticleTest, MoveToParticleMovesTheOrigin)
{
    emitter.SetOrigin(Vector(10.0f, 10.0f));
    // Halfway through a linear second the origin is midway between (10, 10) and (50, 30), which is
    // (30, 20).
    CMoveToParticleAction move(1.0f, &emitter, Vector(50.0f, 30.0f), EasingType_Linear, -1.0f);
    move.Start();
    move.Step(0.5f);
    EXPECT_EQ(emitter.GetOrigin(), Vector(30.0f, 20.0f));
    move.Step(0.5f);
    EXPECT_EQ(emitter.GetOrigin(), Vector(50.0f, 30.0f));
    // Finish divides the target by the emitter's scale.
    emitter.SetScaleOne(2.0f);
    move.Finish();
    EXPECT_EQ(emitter.GetOrigin(), Vector(25.0f, 15.0f, 0.0f));
}

TEST_F(ParticleTest, ParticleMovesSurviveAZeroScale)
{
    emitter.SetScale(Vector(0.0f, 2.0f, 0.0f));
    // With no duration, Start applies the whole offset at once. The y part is divided by its
    // scale, 8 / 2 = 4, while an axis with scale 0 is left undivided, so x stays 8 and no infinity
    // or NaN gets in.
    CMoveByParticleAction move(0.0f, &emitter, Vector(8.0f, 8.0f), EasingType_Linear, -1.0f);
    move.Start();
    const Vector origin = emitter.GetOrigin();
    EXPECT_TRUE(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z));
    EXPECT_EQ(origin, Vector(8.0f, 4.0f, 0.0f));
}

TEST_F(ParticleTest, MoveByParticleFromTheCreationFunctionEasesWithSineOut)
{
    std::unique_ptr<CMoveByParticleAction> move(
        TVZ::tarvel::Create<CMoveByParticleAction>(&emitter, 1.0f, Vector(100.0f, 0.0f), -1.0f));
    EXPECT_EQ(move->GetEasingId(), EasingType_SineOut);
    EXPECT_FLOAT_EQ(move->GetTimeSlot(), 1.0f);
    move->Start();
    move->Step(0.5f);
    // Sine-out at half time gives sin(pi / 4), about 0.707, so the origin is already near 70.7 and
    // not at 50.
    EXPECT_NEAR(emitter.GetOrigin().x, 100.0f * std::sin(3.14159265f / 4.0f), 0.2f);
    // Finished before it started, a by-move adds its offset to the origin of that moment.
    CMoveByParticleAction late(1.0f, &emitter, Vector(0.0f, 5.0f), EasingType_Linear, -1.0f);
    emitter.SetOrigin(Vector(1.0f, 1.0f));
    late.Finish();
    EXPECT_EQ(emitter.GetOrigin(), Vector(1.0f, 6.0f));
}

TEST_F(ParticleTest, BezierParticleMoveFollowsTheCurve)
{
    // The third argument is the end and the fourth the control point. At half time a quadratic
    // curve takes a quarter of both ends and half of the control point: (25 + 25, 50) = (50, 50).
    CMoveToBezierParticleAction curve(1.0f, &emitter, Vector(100.0f, 0.0f), Vector(50.0f, 100.0f), EasingType_Linear,
                                      -1.0f);
    curve.Start();
    curve.Step(0.5f);
    EXPECT_EQ(emitter.GetOrigin(), Vector(50.0f, 50.0f));
    curve.Step(0.5f);
    EXPECT_EQ(emitter.GetOrigin(), Vector(100.0f, 0.0f));
}

TEST_F(ParticleTest, NewParticlesStartAtTheMovedOrigin)
{
    Write("p.xml", ParticleFile("count=\"4\""));
    emitter.LoadFromFile("p.xml");
    CActionQueue queue;
    queue.Init();
    queue.AddAction(new CMoveToParticleAction(0.5f, &emitter, Vector(40.0f, -20.0f), EasingType_Linear, -1.0f));
    queue.Update(0.25f);
    queue.Update(0.25f);
    // Shot after the two updates completed the half-second move; the file has no zone, so the
    // particle starts at the origin itself.
    emitter.Shoot(1);
    EXPECT_EQ(emitter.GetParticle(0).GetPosition(), Vector(40.0f, -20.0f));
}
