/*
 * Runs one particle's life, from attachment to an emitter to the quad that is drawn. Attach has to
 * come before the first Start, because BuildQuad does nothing without an emitter. Start stores the
 * life's values and runs a zero-length Update; each later Update ages and moves the particle,
 * blends its colour and size, then rebuilds the mesh.
 */
#include "particles/Particle.h"

#include "core/SinTable.h"
#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::particles
{
namespace
{
float Lerp(float from, float to, float f)
{
    return from + (to - from) * f;
}

// A channel as a byte, clamped first (NaN gives 0).
uint32_t ToByte(float value)
{
    // Written as a negated test so that NaN also lands here; converting NaN or a negative float to
    // unsigned is undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint32_t>(value);
}
} // namespace

CParticle::CParticle()
{
    const int vertices = 4;
    const int indices = 6;
    m_Mesh.Allocate(vertices, indices);
}

void CParticle::Attach(CEmmiterWidget* emitter, TVZ::STextureInfo* texture)
{
    m_Emitter = emitter;
    m_Texture = texture;
    m_Transform.parent = emitter ? &emitter->GetTransform() : nullptr;
}

void CParticle::Start(float life, const TVZ::FloatColor& start, const TVZ::FloatColor& mid,
                      const TVZ::FloatColor& end, float angle, float speed, float velocity, float angularVelocity,
                      float startSize, float midSize, float endSize)
{
    m_Life = life;
    m_Age = 0.0f;
    m_StartColor = start;
    m_MidColor = mid;
    m_EndColor = end;
    m_Angle = angle;
    float sine = 0.0f;
    float cosine = 0.0f;
    TVZ::TableSinCos(angle, sine, cosine);
    m_Direction = TVZ::Vector(cosine, -sine, 0.0f);
    m_Speed = speed;
    m_Velocity = velocity;
    m_AngularVelocity = angularVelocity;
    m_StartSize = startSize;
    m_MidSize = midSize;
    m_EndSize = endSize;
    m_Transform.rotation = 0.0f;
    m_Died = false;
    m_Alive = true;
    Update(0.0f);
}

bool CParticle::Update(float dt)
{
    m_Age += dt;
    // A life of 0 or less (or NaN) from data ends after its first step instead of dividing by it.
    float t = m_Life > 0.0f ? m_Age / m_Life : (m_Age > 0.0f ? 1.0f : 0.0f);
    // Dying pins t to 1, so the last quad shows exactly the end colour and size. m_Died stays true
    // until the next Start.
    if (t >= 1.0f)
    {
        m_Alive = false;
        m_Died = true;
        t = 1.0f;
    }

    // Speed changes before the move: speed 10, velocity 4 and dt 0.5 give speed 12 and a step of
    // 6.
    m_Speed += m_Velocity * dt;
    // Without angular velocity the rotation stays at the 0 set by Start, so the square is drawn
    // upright whatever its heading.
    if (m_AngularVelocity != 0.0f)
    {
        m_Angle += m_AngularVelocity * dt;
        float sine = 0.0f;
        float cosine = 0.0f;
        TVZ::TableSinCos(m_Angle, sine, cosine);
        m_Direction = TVZ::Vector(cosine, -sine, 0.0f);
        m_Transform.rotation = m_Angle;
    }
    m_Position = m_Position + m_Direction.Scale(m_Speed * dt);

    const TVZ::FloatColor* from = &m_StartColor;
    const TVZ::FloatColor* to = &m_MidColor;
    float fromSize = m_StartSize;
    float toSize = m_MidSize;
    float f = 2.0f * t;
    // Each half of the life has its own blend. Life 2 at age 1.5 gives t 0.75 and f 0.5, halfway
    // from mid to end.
    if (t > 0.5f)
    {
        from = &m_MidColor;
        to = &m_EndColor;
        fromSize = m_MidSize;
        toSize = m_EndSize;
        f = 2.0f * (t - 0.5f);
    }
    m_Color.r = Lerp(from->r, to->r, f);
    m_Color.g = Lerp(from->g, to->g, f);
    m_Color.b = Lerp(from->b, to->b, f);
    m_Color.a = Lerp(from->a, to->a, f);
    m_Size = Lerp(fromSize, toSize, f);
    m_PackedColor = (ToByte(m_Color.a) << 24) | (ToByte(m_Color.r) << 16) | (ToByte(m_Color.g) << 8) |
                    ToByte(m_Color.b);

    BuildQuad();
    return m_Died;
}

void CParticle::BuildQuad()
{
    if (!m_Emitter)
        return;
    m_Transform.pivot = TVZ::Vector(m_Size * 0.5f, m_Size * 0.5f, 0.0f);
    m_Transform.position = m_Position;
    // Works on a copy, so the emitter's transform does not pile up in m_Transform from step to
    // step.
    TVZ::STransform composed = m_Transform;
    composed.Combine(m_Emitter->GetWorldTransformCopy());
    composed.parent = nullptr;
    m_Mesh.BuildSprite(0.0f, 0.0f, 1.0f, 1.0f, composed, TVZ::Vector(m_Size, m_Size, 0.0f), m_PackedColor, nullptr,
                       false, TVZ::Vector());
}
} // namespace TVZ::tarvel::particles
