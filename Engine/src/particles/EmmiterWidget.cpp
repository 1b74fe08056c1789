/*
 * Emits particles from a fixed pool and moves and draws them as one widget. Loading reads the
 * settings from an XML file and allocates the pool; after that, emission only revives dead
 * particles and never adds new ones. Each Update counts down the play time, ages the living
 * particles and then starts new ones from the accumulated rate, placing them according to the
 * current zone. Only the first m_Count entries of the pool are used, and m_LiveCount must match
 * the living ones among them, because Update and Draw skip their work when it is 0.
 */
#include "particles/EmmiterWidget.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"
#include "core/SinTable.h"
#include "render/Render.h"
#include "render/TextureInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::particles
{
namespace
{
// Seconds per simulated step of the pre-run.
constexpr float kPreRunStep = 0.033f;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// Random cells tried on a mask before one of its set cells is taken directly.
constexpr int kMaxMaskDraws = 64;

// lo + (hi - lo) x r / 32767 with r from the game's generator.
float RandomRange(float lo, float hi)
{
    return lo + (hi - lo) * static_cast<float>(TVZ::Rand()) / 32767.0f;
}

// A finite number from data, else 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Channels are whole numbers in the file, kept as floats; a missing node or attribute gives 0.
TVZ::FloatColor ReadColor(const pugi::xml_node& node)
{
    TVZ::FloatColor color;
    color.r = static_cast<float>(node.attribute("r").as_int());
    color.g = static_cast<float>(node.attribute("g").as_int());
    color.b = static_cast<float>(node.attribute("b").as_int());
    color.a = static_cast<float>(node.attribute("a").as_int());
    return color;
}

float ReadFloat(const pugi::xml_node& node, const char* name)
{
    return Finite(node.attribute(name).as_float());
}
} // namespace

CEmmiterWidget::CEmmiterWidget() = default;

CEmmiterWidget::~CEmmiterWidget()
{
    ReleasePool();
}

void CEmmiterWidget::Init()
{
    m_Stopped = true;
}

// When the file cannot be had, the root is an empty node: missing groups are reported, the pool
// ends up empty and no pre-run takes place.
void CEmmiterWidget::LoadFromXml(const pugi::xml_node& element)
{
    const std::string path = element.attribute("path").as_string();
    TVZ::CResourceManager* cache = TVZ::CResourceManager::GetDefault();
    TVZ::CXMLResource* xml = cache ? cache->GetXMLResource(path) : nullptr;
    pugi::xml_node root;
    if (xml && xml->GetDocument())
        root = xml->GetDocument()->document_element();
    ReadParticleFile(root);
    // A pre-run longer than a minute from data would hold the loading for ever.
    const float preRun = std::min(ReadFloat(root.child("pre_run"), "rate"), kMaxPreRun);
    // The root points into the resource's document, so the resource is released only after the
    // last read from it.
    if (xml)
        cache->ReleaseResource(xml);

    if (element.attribute("play_from_start").as_bool())
    {
        // A time of 0 or less means no limit, since Update counts down only positive values.
        m_PlayTime = element.attribute("play_time").as_float();
        m_Stopped = false;
        m_Accumulator = 0.0f;
        if (preRun > 0.0f)
        {
            // Simulates the effect in advance so that it appears already developed. The count is
            // rounded up: a pre-run of 1 second gives 31 steps, about 1.02 seconds. These steps
            // also use up play time.
            const int steps = static_cast<int>(std::ceil(preRun / kPreRunStep));
            for (int i = 0; i < steps; ++i)
                Update(kPreRunStep);
        }
    }
}

// A group that is absent from the file is reported and leaves its fields as they were. The count
// is clamped before the pool is allocated, so bad data can't ask for a negative or huge one.
void CEmmiterWidget::ReadParticleFile(const pugi::xml_node& root)
{
    int count = root.attribute("count").as_int();
    if (count < 0 || count > kMaxParticles)
    {
        PrintError("particle count %d is out of range (0 to %d)", count, kMaxParticles);
        count = count < 0 ? 0 : kMaxParticles;
    }
    const std::string texture = root.attribute("texture").as_string();

    auto group = [&root](const char* name) {
        pugi::xml_node node = root.child(name);
        if (!node)
            PrintError("%s param is not exist", name);
        return node;
    };

    if (pugi::xml_node node = group("velocity"))
    {
        m_VelocityMin = ReadFloat(node, "velocity");
        m_VelocityMax = ReadFloat(node, "max_velocity");
    }
    if (pugi::xml_node node = group("angle"))
    {
        // Degrees in the file, radians from here on.
        m_AngleMin = ReadFloat(node, "angle") * kDegreesToRadians;
        m_AngleMax = ReadFloat(node, "max_angle") * kDegreesToRadians;
    }
    if (pugi::xml_node node = group("size"))
    {
        m_SizeMin[0] = ReadFloat(node, "sizex");
        m_SizeMax[0] = ReadFloat(node, "maxsizex");
        m_SizeMin[1] = ReadFloat(node, "sizey");
        m_SizeMax[1] = ReadFloat(node, "maxsizey");
        m_SizeMin[2] = ReadFloat(node, "sizez");
        m_SizeMax[2] = ReadFloat(node, "maxsizez");
    }
    if (pugi::xml_node node = group("color"))
    {
        m_StartColor = ReadColor(node.child("start"));
        m_MidColor = ReadColor(node.child("mid"));
        m_EndColor = ReadColor(node.child("end"));
    }
    if (pugi::xml_node node = group("life_time"))
    {
        m_LifeMin = ReadFloat(node, "time");
        m_LifeMax = ReadFloat(node, "max_time");
    }
    if (pugi::xml_node node = group("angular_velocity"))
    {
        m_AngularVelocityMin = ReadFloat(node, "velocity");
        m_AngularVelocityMax = ReadFloat(node, "max_velocity");
    }
    if (pugi::xml_node node = group("speed"))
    {
        m_SpeedMin = ReadFloat(node, "speed");
        m_SpeedMax = ReadFloat(node, "max_speed");
    }
    if (pugi::xml_node node = group("emission_rate"))
        m_Rate = ReadFloat(node, "rate");
    if (pugi::xml_node node = group("additive"))
    {
        if (node.attribute("additive").as_bool())
        {
            SetBlendMode(BLEND_ADD);
            OnBlendChanged();
        }
    }
    // Cleared first, so a file without a zone emits from the origin even if an earlier one had set
    // a zone. The zone is optional, and its absence is not reported.
    m_ZoneType = ZoneType_None;
    if (pugi::xml_node node = root.child("zone"))
    {
        const std::string type = node.attribute("type").as_string();
        const int kind = type == "circle"             ? ZoneType_Circle
                         : type == "oval"             ? ZoneType_Oval
                         : type == "rectangle"        ? ZoneType_Rectangle
                         : type == "rectangle_border" ? ZoneType_RectangleBorder
                                                      : ZoneType_None;
        SetZone(kind, ReadFloat(node, "p1"), ReadFloat(node, "p2"), ReadFloat(node, "p3"), ReadFloat(node, "p4"));
    }

    AllocatePool(count, texture);
}

// The meaning of the numbers depends on the type: radii for a circle, the vertical then the
// horizontal radii for an oval, inner then outer full sizes for the rectangles. Points and mask
// zones have their own setters; passing their types here reports an error and keeps the current
// zone.
void CEmmiterWidget::SetZone(int type, float p1, float p2, float p3, float p4)
{
    switch (type)
    {
    case ZoneType_None:
        break;
    case ZoneType_Circle:
        m_RingMin = p1;
        m_RingMax = p2;
        break;
    case ZoneType_Oval:
        m_OvalYMin = p1;
        m_OvalYMax = p2;
        m_OvalXMin = p3;
        m_OvalXMax = p4;
        break;
    case ZoneType_Rectangle:
    case ZoneType_RectangleBorder:
        // Stored as half sizes around the centre, so a width of 100 spans -50 to 50.
        m_InnerHalfX = p1 * 0.5f;
        m_InnerHalfY = p2 * 0.5f;
        m_OuterHalfX = p3 * 0.5f;
        m_OuterHalfY = p4 * 0.5f;
        break;
    default:
        PrintError("Emitter zone type %d cannot be set this way - %s", type, GetName().c_str());
        return;
    }
    m_ZoneType = type;
}

void CEmmiterWidget::AllocatePool(int count, const std::string& texturePath)
{
    ReleasePool();
    TVZ::CResourceManager* cache = TVZ::CResourceManager::GetDefault();
    if (cache && count > 0 && !texturePath.empty())
    {
        m_Texture = cache->GetTextureResource(texturePath);
        // Remembers which cache supplied the texture, so that ReleasePool returns it to the same
        // one.
        m_TextureCache = m_Texture ? cache : nullptr;
    }
    // Without a texture the particles are still created, with a null texture info.
    TVZ::STextureInfo* info = m_Texture ? m_Texture->GetTexture() : nullptr;
    m_Pool.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        auto particle = std::make_unique<CParticle>();
        particle->Attach(this, info);
        m_Pool.push_back(std::move(particle));
    }
    m_Count = count;
}

void CEmmiterWidget::ReleasePool()
{
    // The particles go before the texture, since they were attached to its info.
    m_Pool.clear();
    m_Count = 0;
    m_LiveCount = 0;
    if (m_Texture)
    {
        m_TextureCache->ReleaseResource(m_Texture);
        m_Texture = nullptr;
        m_TextureCache = nullptr;
    }
}

// Wraps the path in a temporary element to reuse LoadFromXml. As that element has no
// "play_from_start", loading this way neither starts the emission nor runs a pre-run.
void CEmmiterWidget::LoadFromFile(const std::string& path)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("test");
    element.append_attribute("path").set_value(path.c_str());
    LoadFromXml(element);
    m_Accumulator = 0.0f;
}

// A play time of 0 or less emits until Stop is called.
void CEmmiterWidget::Play(float playTime)
{
    m_PlayTime = playTime;
    m_Stopped = false;
    m_Accumulator = 0.0f;
}

// Ends only the emission; particles already alive continue until their life is over.
void CEmmiterWidget::Stop()
{
    m_Stopped = true;
    m_Accumulator = 0.0f;
}

void CEmmiterWidget::Shoot(int count)
{
    Emit(count);
}

// Works on a stopped emitter too, and starts at most as many particles as there are dead ones
// within the count.
void CEmmiterWidget::Emit(int count)
{
    EmitParticles(0.0f, true, count);
}

// Removes the living particles but doesn't stop the emission.
void CEmmiterWidget::Reset()
{
    for (auto& particle : m_Pool)
        particle->Kill();
    m_LiveCount = 0;
}

int CEmmiterWidget::GetCount() const
{
    return m_Count;
}

void CEmmiterWidget::SetCount(int count)
{
    // The pool is not reallocated: the count stays within it.
    const int pool = GetPoolSize();
    if (count < 0)
        count = 0;
    if (count > pool)
        count = pool;
    // Particles beyond the new count would no longer be updated or drawn, so they are killed and
    // taken off the live count here.
    for (int i = count; i < m_Count; ++i)
    {
        if (m_Pool[static_cast<size_t>(i)]->IsAlive())
        {
            m_Pool[static_cast<size_t>(i)]->Kill();
            --m_LiveCount;
        }
    }
    m_Count = count;
}

// The points are used in order, once each, and setting them again starts from the first.
void CEmmiterWidget::SetPointsZone(const std::vector<TVZ::Vector>& points)
{
    m_ZoneType = ZoneType_Points;
    m_Points = points;
    m_NextPoint = 0;
}

void CEmmiterWidget::SetMaskZone(const std::vector<unsigned char>& cells, int width, int height)
{
    m_ZoneType = ZoneType_Mask;
    m_MaskWidth = width > 0 ? width : 0;
    m_MaskHeight = height > 0 ? height : 0;
    const size_t size = static_cast<size_t>(m_MaskWidth) * static_cast<size_t>(m_MaskHeight);
    m_Mask.assign(size, 0);
    // Missing cells stay 0 and surplus ones are ignored. Only the value 1 marks a cell as set.
    for (size_t i = 0; i < size && i < cells.size(); ++i)
        m_Mask[i] = cells[i];
    m_MaskSetCells.clear();
    for (size_t i = 0; i < size; ++i)
        if (m_Mask[i] == 1)
            m_MaskSetCells.push_back(static_cast<int>(i));
}

ui::ReturnCodes CEmmiterWidget::Update(float dt)
{
    if (m_PlayTime > 0.0f)
    {
        m_PlayTime -= dt;
        if (m_PlayTime <= 0.0f)
        {
            m_PlayTime = 0.0f;
            // Stopping comes before the emission below, so the frame in which the time runs out
            // starts no particles.
            Stop();
        }
    }
    if (m_LiveCount > 0)
    {
        RefreshWorldTransform();
        for (int i = 0; i < m_Count; ++i)
        {
            CParticle& particle = *m_Pool[static_cast<size_t>(i)];
            // A true result is counted as a death.
            if (particle.IsAlive() && particle.Update(dt))
                --m_LiveCount;
        }
    }
    // Done after the ageing, so slots freed in this frame can be reused at once and new particles
    // are first aged in the next frame.
    EmitParticles(dt, false, 0);
    return ui::RC_CONTINUE;
}

// An explicit count replaces the accumulator and ignores the stopped state; otherwise rate times
// dt is added to it. Less than 1 waits for later frames. From 1 up, the loop runs until the
// accumulator is used up: a rate of 50 over 0.033 seconds gives 1.65, which starts two particles
// and leaves 0. If no dead particle is left, the remainder stays.
void CEmmiterWidget::EmitParticles(float dt, bool explicitCount, int count)
{
    if (explicitCount)
        m_Accumulator = count > 0 ? static_cast<float>(count) : 0.0f;
    else if (m_Stopped)
        return;
    else
        m_Accumulator += m_Rate * dt;
    if (!(m_Accumulator >= 1.0f))
        return;
    if (m_ZoneType == ZoneType_Mask && m_MaskSetCells.empty())
        return;

    // New particles are placed with the emitter's current transform.
    RefreshWorldTransform();
    for (int i = 0; i < m_Count; ++i)
    {
        CParticle& particle = *m_Pool[static_cast<size_t>(i)];
        if (particle.IsAlive())
            continue;
        if (!StartParticle(particle))
            break;
        m_Accumulator -= 1.0f;
        // The last point of a points zone calls Stop, which has already zeroed the accumulator. It
        // is then -1 here, so it is set back to 0 and the loop ends.
        if (m_Accumulator <= 0.0f)
        {
            m_Accumulator = 0.0f;
            break;
        }
    }
}

bool CEmmiterWidget::StartParticle(CParticle& particle)
{
    // Drawn first because circle and oval zones place the particle along this same angle.
    const float angle = RandomRange(m_AngleMin, m_AngleMax);
    TVZ::Vector position;
    if (!ZonePosition(angle, position))
        return false;
    const float startSize = RandomRange(m_SizeMin[0], m_SizeMax[0]);
    const float midSize = RandomRange(m_SizeMin[1], m_SizeMax[1]);
    const float endSize = RandomRange(m_SizeMin[2], m_SizeMax[2]);
    const float angularVelocity = RandomRange(m_AngularVelocityMin, m_AngularVelocityMax);
    const float velocity = RandomRange(m_VelocityMin, m_VelocityMax);
    const float speed = RandomRange(m_SpeedMin, m_SpeedMax);
    const float life = RandomRange(m_LifeMin, m_LifeMax);
    // Counted before the start and taken back below if the particle is not alive afterwards. It
    // still counts as emitted, so the caller's loop moves on.
    ++m_LiveCount;
    particle.SetPosition(m_Origin + position);
    particle.Start(life, m_StartColor, m_MidColor, m_EndColor, angle, speed, velocity, angularVelocity, startSize,
                   midSize, endSize);
    if (!particle.IsAlive())
        --m_LiveCount;
    return true;
}

// Gives a position relative to m_Origin, and false when the zone has none to offer. Without a zone
// it is the zero vector.
bool CEmmiterWidget::ZonePosition(float angle, TVZ::Vector& position)
{
    position = TVZ::Vector();
    switch (m_ZoneType)
    {
    case ZoneType_Circle:
    {
        const float r = RandomRange(m_RingMin, m_RingMax);
        // The sine is negated because y grows downwards: 90 degrees with a radius of 10 lands at
        // about (0, -10), above the centre.
        position = TVZ::Vector(TVZ::TableCos(angle) * r, -TVZ::TableSin(angle) * r, 0.0f);
        return true;
    }
    case ZoneType_Oval:
    {
        const float rx = RandomRange(m_OvalXMin, m_OvalXMax);
        const float ry = RandomRange(m_OvalYMin, m_OvalYMax);
        position = TVZ::Vector(TVZ::TableCos(angle) * rx, -TVZ::TableSin(angle) * ry, 0.0f);
        return true;
    }
    case ZoneType_Rectangle:
    {
        // Fills the inner rectangle only; the outer size matters just for the border type.
        // Truncation gives whole coordinates.
        const float x = RandomRange(-m_InnerHalfX, m_InnerHalfX);
        const float y = RandomRange(-m_InnerHalfY, m_InnerHalfY);
        position = TVZ::Vector(std::trunc(x), std::trunc(y), 0.0f);
        return true;
    }
    case ZoneType_RectangleBorder:
    {
        float x = 0.0f;
        float y = 0.0f;
        // Picks one of four bands between the inner and outer rectangles. Each band spans the full
        // outer length of its side, so neighbouring bands share the corners.
        switch (TVZ::Rand() % 4)
        {
        case 0: // top
            x = RandomRange(-m_OuterHalfX, m_OuterHalfX);
            y = RandomRange(-m_OuterHalfY, -m_InnerHalfY);
            break;
        case 1: // bottom
            x = RandomRange(-m_OuterHalfX, m_OuterHalfX);
            y = RandomRange(m_InnerHalfY, m_OuterHalfY);
            break;
        case 2: // left
            x = RandomRange(-m_OuterHalfX, -m_InnerHalfX);
            y = RandomRange(-m_OuterHalfY, m_OuterHalfY);
            break;
        default: // right
            x = RandomRange(m_InnerHalfX, m_OuterHalfX);
            y = RandomRange(-m_OuterHalfY, m_OuterHalfY);
            break;
        }
        position = TVZ::Vector(std::trunc(x), std::trunc(y), 0.0f);
        return true;
    }
    case ZoneType_Points:
        if (m_NextPoint >= m_Points.size())
        {
            Stop();
            return false;
        }
        position = m_Points[m_NextPoint++];
        // Stops together with the last point instead of waiting for another attempt.
        if (m_NextPoint >= m_Points.size())
            Stop();
        return true;
    case ZoneType_Mask:
        return MaskPosition(position);
    default:
        return true;
    }
}

bool CEmmiterWidget::MaskPosition(TVZ::Vector& position)
{
    if (m_MaskSetCells.empty())
        return false;
    // Random cells are tried first, and the list of set cells is used only if all the tries miss.
    int cell = -1;
    for (int i = 0; i < kMaxMaskDraws && cell < 0; ++i)
    {
        const int column = TVZ::Rand() % m_MaskWidth;
        const int row = TVZ::Rand() % m_MaskHeight;
        const int index = row * m_MaskWidth + column;
        if (m_Mask[static_cast<size_t>(index)] == 1)
            cell = index;
    }
    // A sparse mask: one of its set cells directly, so the draw always ends.
    if (cell < 0)
    {
        // Two draws are combined so that lists longer than 32768 cells can be reached in full.
        const size_t pick = (static_cast<size_t>(TVZ::Rand()) * 32768u + static_cast<size_t>(TVZ::Rand())) %
                            m_MaskSetCells.size();
        cell = m_MaskSetCells[pick];
    }
    // Column and row count from the mask's first cell, not its centre: cell 7 in a mask 3 wide is
    // (1, 2).
    position = TVZ::Vector(static_cast<float>(cell % m_MaskWidth), static_cast<float>(cell / m_MaskWidth), 0.0f);
    return true;
}

void CEmmiterWidget::RefreshWorldTransform()
{
    m_WorldTransform = GetWorldTransform();
}

ui::ReturnCodes CEmmiterWidget::Draw()
{
    TVZ::CRender* target = ui::GetWidgetRender();
    if (m_LiveCount <= 0 || !target)
        return ui::RC_CONTINUE;
    TVZ::CRender& render = *target;
    // Set once, as all particles of the emitter share the widget's blend mode.
    render.SetBlendMode(GetBlendMode());
    for (int i = 0; i < m_Count; ++i)
    {
        const CParticle& particle = *m_Pool[static_cast<size_t>(i)];
        if (particle.IsAlive())
            render.AddMesh(particle.GetTexture(), particle.GetMesh());
    }
    return ui::RC_CONTINUE;
}
} // namespace TVZ::tarvel::particles
