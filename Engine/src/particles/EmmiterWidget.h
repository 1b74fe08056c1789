#pragma once

#include "core/FloatColor.h"
#include "core/Transform.h"
#include "core/Vector.h"
#include "particles/Particle.h"
#include "ui/BaseWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace TVZ
{
class CRender;
class CResourceManager;
class CTextureResource;
} // namespace TVZ

namespace TVZ::tarvel::particles
{
// Where new particles start.
enum EZoneType
{
    ZoneType_None = 0,
    ZoneType_Circle = 1,
    ZoneType_Oval = 2,
    ZoneType_Rectangle = 3,
    ZoneType_RectangleBorder = 4,
    ZoneType_Points = 5,
    ZoneType_Mask = 6
};

// A widget (layout type "particle") that emits textured square particles from a fixed pool, as a
// particle file describes them. Particles live in the emitter's space and move with it.
class CEmmiterWidget : public ui::CBaseWidget
{
public:
    // The largest pool a particle file may ask for.
    static constexpr int kMaxParticles = 10000;
    // The longest pre-run a particle file may ask for, in seconds.
    static constexpr float kMaxPreRun = 60.0f;

    CEmmiterWidget();
    ~CEmmiterWidget() override;

    void Init() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    ui::ReturnCodes Update(float dt) override;
    ui::ReturnCodes Draw() override;
    virtual int GetCount() const;
    virtual void SetCount(int count);

    // Loads a particle file as a layout element with only "path" would.
    void LoadFromFile(const std::string& path);
    // Emits for the given seconds (0 or less: until Stop).
    void Play(float playTime);
    // Ends emission; living particles finish their lives.
    void Stop();
    // Emits n particles at once, also while stopped.
    void Shoot(int count);
    // The emission step with an explicit count (Shoot's body).
    void Emit(int count);
    // Every particle dies at once.
    void Reset();

    // Zones set by code: each new particle takes the next point (the emitter stops when they run
    // out), or a random cell of a width x height grid (row by row) that holds 1.
    void SetPointsZone(const std::vector<TVZ::Vector>& points);
    void SetMaskZone(const std::vector<unsigned char>& cells, int width, int height);
    // A zone of a particle file set by code: 0 none, 1 circle (radii p1 to p2), 2 oval (y radii p1 to
    // p2, x radii p3 to p4), 3 rectangle p1 x p2, 4 the band between p1 x p2 and p3 x p4. Any other
    // kind prints an error line and keeps the zone.
    void SetZone(int type, float p1, float p2, float p3 = 0.0f, float p4 = 0.0f);

    const TVZ::Vector& GetOrigin() const { return m_Origin; }
    void SetOrigin(const TVZ::Vector& origin) { m_Origin = origin; }
    const TVZ::STransform& GetWorldTransformCopy() const { return m_WorldTransform; }
    bool IsStopped() const { return m_Stopped; }
    float GetPlayTime() const { return m_PlayTime; }
    float GetAccumulator() const { return m_Accumulator; }
    int GetLiveCount() const { return m_LiveCount; }
    int GetPoolSize() const { return static_cast<int>(m_Pool.size()); }
    int GetZoneType() const { return m_ZoneType; }
    const CParticle& GetParticle(int index) const { return *m_Pool[static_cast<size_t>(index)]; }

private:
    void ReadParticleFile(const pugi::xml_node& root);
    void AllocatePool(int count, const std::string& texturePath);
    void ReleasePool();
    // The emission step: the accumulator grows by rate x dt (or becomes the explicit count), and
    // each dead slot takes a new particle while a whole particle is owed.
    void EmitParticles(float dt, bool explicitCount, int count);
    bool StartParticle(CParticle& particle);
    bool ZonePosition(float angle, TVZ::Vector& position);
    bool MaskPosition(TVZ::Vector& position);
    void RefreshWorldTransform();

    TVZ::STransform m_WorldTransform;
    std::vector<std::unique_ptr<CParticle>> m_Pool;
    int m_Count = 0;
    TVZ::CTextureResource* m_Texture = nullptr;
    TVZ::CResourceManager* m_TextureCache = nullptr;

    float m_PlayTime = 0.0f;
    bool m_Stopped = true;
    float m_Accumulator = 0.0f;
    int m_LiveCount = 0;

    float m_SpeedMin = 0.0f, m_SpeedMax = 0.0f;
    float m_VelocityMin = 0.0f, m_VelocityMax = 0.0f;
    float m_AngularVelocityMin = 0.0f, m_AngularVelocityMax = 0.0f;
    float m_LifeMin = 0.0f, m_LifeMax = 0.0f;
    TVZ::FloatColor m_StartColor{255.0f, 255.0f, 255.0f, 255.0f};
    TVZ::FloatColor m_MidColor{255.0f, 255.0f, 255.0f, 255.0f};
    TVZ::FloatColor m_EndColor{255.0f, 255.0f, 255.0f, 255.0f};
    float m_Rate = 0.0f;
    float m_SizeMin[3] = {0.0f, 0.0f, 0.0f};
    float m_SizeMax[3] = {0.0f, 0.0f, 0.0f};
    float m_AngleMin = 0.0f, m_AngleMax = 0.0f;

    int m_ZoneType = ZoneType_None;
    float m_RingMin = 0.0f, m_RingMax = 0.0f;
    float m_OvalYMin = 0.0f, m_OvalYMax = 0.0f;
    float m_OvalXMin = 0.0f, m_OvalXMax = 0.0f;
    float m_InnerHalfX = 0.0f, m_InnerHalfY = 0.0f;
    float m_OuterHalfX = 0.0f, m_OuterHalfY = 0.0f;

    TVZ::Vector m_Origin;
    std::vector<TVZ::Vector> m_Points;
    size_t m_NextPoint = 0;
    std::vector<unsigned char> m_Mask;
    std::vector<int> m_MaskSetCells;
    int m_MaskWidth = 0;
    int m_MaskHeight = 0;
};
} // namespace TVZ::tarvel::particles
