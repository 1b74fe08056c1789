/*
 * Sways a bush by shifting the two upper corners of its picture along sine curves. Draw captures
 * the quad and Update moves it, so the phase already runs before the first capture but the sway
 * shows only after it.
 */
#include "objects/decor/BushDecor.h"

#include "core/SinTable.h"
#include "ui/ImageWidget.h"

#include <pugixml.hpp>

using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float PICTURE_SCALE = 0.75f;
} // namespace

void CBushDecor::Init()
{
    m_TreeType = 0;
    m_Captured = false;
    m_Phase = RandomWholeSecond();
}

void CBushDecor::LoadFromXml(const pugi::xml_node& element)
{
    m_TreeType = element.attribute("tree_type").as_int();
    m_Picture.Reset(AddPicture(GetPlantPicture("bush", m_TreeType), PICTURE_SCALE));
}

ReturnCodes CBushDecor::Draw()
{
    if (TVZ::tarvel::ui::CImageWidget* picture = m_Picture.Get())
    {
        picture->SetColor(GetColor(), false);
        CaptureQuad(picture);
    }
    return IBaseDecor::Draw();
}

ReturnCodes CBushDecor::Update(float dt)
{
    const ReturnCodes result = IBaseDecor::Update(dt);
    m_Phase += dt;
    const float sway = TVZ::TableSin(m_Phase);
    // The second corner's height follows a sine 1.35 times as fast, so the upper edge tilts as
    // well as shifts.
    MoveUpperVertices(2.0f * sway, 0.8f * sway, 0.8f * TVZ::TableSin(1.35f * m_Phase));
    return result;
}

void CBushDecor::Save(pugi::xml_node& element)
{
    element.append_attribute("tree_type") = m_TreeType;
}
