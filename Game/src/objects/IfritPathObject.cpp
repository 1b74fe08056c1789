/*
 * Animates a picture by moving the two top corners of its quad while the bottom ones stay put.
 * Load makes the picture and an emitter shaped by its alpha mask, OnAddedToParent allows the
 * corners to move, and Update then picks one of two motions each frame. Sway sets the offsets
 * anew, while StepCrash adds to them, so a crash carries on from wherever the sway left the
 * corners.
 */
#include "objects/IfritPathObject.h"

#include "core/SinTable.h"
#include "level/GameScene.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <cmath>
#include <vector>

using namespace TVZ::tarvel;

namespace
{
constexpr int UPPER_LEFT = 0;
constexpr int UPPER_RIGHT = 1;

// The mask's opaque pixels as the emitter's cells, row by row.
std::vector<unsigned char> MaskCells(const ui::TAlphaMask& mask, int width, int height)
{
    // The mask is indexed by column and then row, the cells run row by row: with a width of 4,
    // column 1 of row 2 lands in cell 2 * 4 + 1 = 9. Cells beyond the mask stay 0.
    std::vector<unsigned char> cells(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int x = 0; x < width && x < static_cast<int>(mask.size()); ++x)
    {
        const std::vector<bool>& column = mask[static_cast<size_t>(x)];
        for (int y = 0; y < height && y < static_cast<int>(column.size()); ++y)
            cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = column[y] ? 1 : 0;
    }
    return cells;
}
} // namespace

void CIfritPathObject::Load(const pugi::xml_node& node)
{
    (void)node;
    ui::CBaseWidget* container = GetObjectContainer();
    if (container)
        container->SetCatchTouch(true);
    auto* picture = Create<ui::CImageWidget>();
    picture->SetTexture(PICTURE);
    m_Picture.Reset(picture);
    m_CornersKnown = false;
    m_SwayTime = 0.0f;
    m_SwayAccumulator = 0.0f;
    SetResourceId("ifrit");
    UpdateRequirements();

    auto* emitter = Create<particles::CEmmiterWidget>();
    emitter->LoadFromFile(EFFECT_FILE);
    const TVZ::Vector size = picture->GetSize();
    // A size below one pixel counts as 0, which gives an empty grid.
    const int width = size.x >= 1.0f ? static_cast<int>(size.x) : 0;
    const int height = size.y >= 1.0f ? static_cast<int>(size.y) : 0;
    emitter->SetMaskZone(MaskCells(picture->ReadAlphaMask(), width, height), width, height);
    // Shifts the zone by half the picture's size, so that it covers a picture centred on the
    // container's origin: for 200 by 100 the emitter sits at (-100, -50).
    emitter->SetPosition(TVZ::Vector(-size.x / 2.0f, -size.y / 2.0f, 0.0f));
    m_Emitter.Reset(emitter);
    if (container)
    {
        container->AddChild(picture);
        container->AddChild(emitter);
    }
    m_Crashing = false;
}

void CIfritPathObject::OnAddedToParent()
{
    CBasePathObject::OnAddedToParent();
    m_CornersKnown = m_Picture.Get() != nullptr;
}

void CIfritPathObject::Crash()
{
    // Calling this again during a crash starts the countdown over.
    m_Crashing = true;
    m_CrashTimer = CRASH_TIME;
}

ui::ReturnCodes CIfritPathObject::Update(float dt)
{
    const ui::ReturnCodes result = CBasePathObject::Update(dt);
    if (!g_GameScene)
        return result;
    ui::CImageWidget* picture = m_Picture.Get();
    if (!picture || !m_CornersKnown)
        return result;
    TVZ::Vector* corners = picture->GetMesh().m_CornerOffsets;
    if (m_Crashing)
        StepCrash(dt, corners[UPPER_LEFT], corners[UPPER_RIGHT]);
    else
        Sway(dt, corners[UPPER_LEFT], corners[UPPER_RIGHT]);
    // Setting the position again rebuilds the quad with the new corners.
    picture->SetPosition(picture->GetPosition());
    return result;
}

void CIfritPathObject::Sway(float dt, TVZ::Vector& upperLeft, TVZ::Vector& upperRight)
{
    m_SwayTime += dt;
    const float t = m_SwayTime;
    // The corners move apart and together by up to 4 each, so the top edge is at most 8 wider or
    // narrower than at rest.
    const float amplitude = 4.0f * TVZ::TableSin(t);
    float lean = 0.0f;
    if (dt > 0.0f)
    {
        m_SwayAccumulator += 50.0f * TVZ::TableCos(100.0f * dt);
        // With a positive sway time the angle stays within a quarter turn, about 1.57 either way.
        // It is added to one corner and taken from the other, which tilts the top edge.
        lean = static_cast<float>(std::atan2(static_cast<double>(m_SwayAccumulator), static_cast<double>(t)));
    }
    upperLeft.x = -amplitude;
    upperRight.x = amplitude;
    upperLeft.y = 1.6f * TVZ::TableSin(t) + lean;
    upperRight.y = 1.6f * TVZ::TableSin(1.35f * t) - lean;
}

void CIfritPathObject::StepCrash(float dt, TVZ::Vector& upperLeft, TVZ::Vector& upperRight)
{
    m_CrashTimer -= dt;
    if (m_CrashTimer <= 0.0f)
    {
        m_CrashTimer = 0.0f;
        m_Crashing = false;
        // The picture disappears in the same step that emits the whole pool, so the particles take
        // its place without a gap.
        if (ui::CImageWidget* picture = m_Picture.Get())
            picture->SetVisible(false);
        if (particles::CEmmiterWidget* emitter = m_Emitter.Get())
            emitter->Emit(emitter->GetPoolSize());
    }
    // Over the 1.1 s of the crash the steps add up to about 22 upwards and 24 outwards for each
    // corner.
    const float step = 20.0f * dt;
    upperLeft.x -= 1.1f * step;
    upperRight.x += 1.1f * step;
    upperLeft.y -= step;
    upperRight.y -= step;
}

void CIfritPathObject::RunBoundScript(TVZ::CLuaManager& lua, const std::string& text)
{
    // Passed from here, the pointer has the type CIfritPathObject rather than that of the base
    // class.
    lua.RunWithThisAs(this, text);
}
