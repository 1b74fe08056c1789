#pragma once

#include "core/FloatColor.h"
#include "core/Transform.h"
#include "core/Vector.h"
#include "render/SpriteMesh.h"

#include <cstdint>

namespace TVZ
{
struct STextureInfo;
}

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;

// One slot of an emitter's pool: a textured square that moves, turns, grows and changes colour
// over its life, in the emitter's own space.
class CParticle
{
public:
    CParticle();
    virtual ~CParticle() = default;
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // Links the slot to its emitter and the pool's texture.
    void Attach(CEmmiterWidget* emitter, TVZ::STextureInfo* texture);

    // A new life from the given values; then Update(0) computes colour, size and quad.
    void Start(float life, const TVZ::FloatColor& start, const TVZ::FloatColor& mid, const TVZ::FloatColor& end,
               float angle, float speed, float velocity, float angularVelocity, float startSize, float midSize,
               float endSize);
    // Advances the particle by dt seconds; true when it died in this step.
    bool Update(float dt);
    // Places the particle in the emitter's space.
    void SetPosition(const TVZ::Vector& position) { m_Position = position; }

    bool IsAlive() const { return m_Alive; }
    void Kill() { m_Alive = false; }
    float GetLife() const { return m_Life; }
    float GetAge() const { return m_Age; }
    float GetAngle() const { return m_Angle; }
    float GetSpeed() const { return m_Speed; }
    float GetSize() const { return m_Size; }
    const TVZ::Vector& GetPosition() const { return m_Position; }
    const TVZ::Vector& GetDirection() const { return m_Direction; }
    const TVZ::FloatColor& GetColor() const { return m_Color; }
    uint32_t GetPackedColor() const { return m_PackedColor; }
    const TVZ::CSpriteMesh& GetMesh() const { return m_Mesh; }
    TVZ::STextureInfo* GetTexture() const { return m_Texture; }

private:
    void BuildQuad();

    bool m_Alive = false;
    CEmmiterWidget* m_Emitter = nullptr;
    float m_Life = 0.0f;
    float m_Age = 0.0f;
    TVZ::FloatColor m_StartColor{255.0f, 255.0f, 255.0f, 255.0f};
    TVZ::FloatColor m_MidColor{255.0f, 255.0f, 255.0f, 255.0f};
    TVZ::FloatColor m_EndColor{255.0f, 255.0f, 255.0f, 255.0f};
    TVZ::FloatColor m_Color{255.0f, 255.0f, 255.0f, 255.0f};
    uint32_t m_PackedColor = 0xFFFFFFFFu;
    TVZ::Vector m_Direction;
    float m_Angle = 0.0f;
    float m_Speed = 0.0f;
    float m_Velocity = 0.0f;
    float m_AngularVelocity = 0.0f;
    float m_StartSize = 8.0f;
    float m_MidSize = 8.0f;
    float m_EndSize = 8.0f;
    float m_Size = 8.0f;
    bool m_Died = false;
    TVZ::Vector m_Position;
    TVZ::STransform m_Transform;
    TVZ::CSpriteMesh m_Mesh;
    TVZ::STextureInfo* m_Texture = nullptr;
};
} // namespace TVZ::tarvel::particles
