/*
 * Waves the upper edge of a fog picture and varies its opacity by writing into the captured quad's
 * vertices. Draw captures the quad, and Update advances the phase and then sets places and alpha.
 * The opacity swings around the alpha the decoration had at loading, so a later colour change does
 * not move that centre.
 */
#include "objects/decor/FogDecor.h"

#include "core/Random.h"
#include "core/SinTable.h"
#include "render/Vertex.h"
#include "ui/ImageWidget.h"

#include <pugixml.hpp>

#include <algorithm>

using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float PICTURE_SCALE = 2.0f;
} // namespace

void CFogDecor::Init()
{
    m_FogType = 0;
    m_Phase = static_cast<float>(TVZ::Rand()) / static_cast<float>(TVZ::kRandMax) * 10.0f;
}

void CFogDecor::LoadFromXml(const pugi::xml_node& element)
{
    m_FogType = element.attribute("fog").as_int();
    m_Picture.Reset(AddPicture("images/misc/fog/" + std::to_string(m_FogType) + ".png", PICTURE_SCALE));
    m_OwnColor = GetColor();
    // A new picture has a mesh of its own, so its corners must be captured afresh.
    m_Captured = false;
}

ReturnCodes CFogDecor::Draw()
{
    if (TVZ::tarvel::ui::CImageWidget* picture = m_Picture.Get())
    {
        picture->SetColor(GetColor(), false);
        CaptureQuad(picture);
    }
    return IBaseDecor::Draw();
}

unsigned CFogDecor::GetAlphaAt(float phase, unsigned ownAlpha)
{
    // The swing is 20 either way: an own alpha of 100 runs from 80 to 120, while 10 would reach
    // -10 and is held at 0.
    const float alpha = 20.0f * TVZ::TableCos(2.0f * phase) + static_cast<float>(ownAlpha);
    // A faint fog must not wrap round to an opaque one.
    return static_cast<unsigned>(std::clamp(alpha, 0.0f, 255.0f));
}

ReturnCodes CFogDecor::Update(float dt)
{
    const ReturnCodes result = IBaseDecor::Update(dt);
    m_Phase += 0.6f * dt;
    if (!m_Captured)
        return result;
    const float drift = TVZ::TableSin(m_Phase);
    MoveUpperVertices(35.0f * drift, 15.8f * drift, 14.8f * TVZ::TableSin(1.35f * m_Phase));
    const uint32_t alpha = GetAlphaAt(m_Phase, m_OwnColor.GetA());
    for (int i = 0; i < std::min(4, m_VertexCount); ++i)
        m_Vertices[i].color = (m_Vertices[i].color & 0x00FFFFFFu) | (alpha << 24);
    return result;
}

void CFogDecor::Save(pugi::xml_node& element)
{
    element.append_attribute("fog") = m_FogType;
}
