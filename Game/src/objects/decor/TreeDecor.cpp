/*
 * Sways a tree by writing the corner offsets of its picture's mesh, where bushes and fog freeze
 * the quad and move its vertices. LoadFromXml makes the picture, OnAddedToParent fetches the
 * offsets and Update writes them, so the tree must be loaded before it is added to its parent.
 */
#include "objects/decor/TreeDecor.h"

#include "core/Console.h"
#include "core/InputState.h"
#include "core/SinTable.h"
#include "level/GameServices.h"
#include "platform/KeyMap.h"
#include "ui/ImageWidget.h"

#include <pugixml.hpp>

using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float PICTURE_SCALE = 0.75f;
} // namespace

void CTreeDecor::Init()
{
    m_TreeType = 0;
    m_Corners = nullptr;
    m_Phase = RandomWholeSecond();
}

void CTreeDecor::LoadFromXml(const pugi::xml_node& element)
{
    m_TreeType = element.attribute("tree_type").as_int();
    m_Picture.Reset(AddPicture(GetPlantPicture("tree", m_TreeType), PICTURE_SCALE));
}

void CTreeDecor::OnAddedToParent()
{
    if (TVZ::tarvel::ui::CImageWidget* picture = m_Picture.Get())
        m_Corners = picture->GetMesh().m_CornerOffsets;
}

ReturnCodes CTreeDecor::Update(float dt)
{
    const ReturnCodes result = IBaseDecor::Update(dt);
    m_Phase += dt;
    TVZ::tarvel::ui::CImageWidget* picture = m_Picture.Get();
    // The offsets come from the picture's mesh, so they are written only while the picture still
    // exists.
    if (m_Corners && picture)
    {
        const float sway = TVZ::TableSin(m_Phase);
        // Set outright, not added, so the crown stays within 2 units sideways and 0.8 up or down.
        m_Corners[0].x = 2.0f * sway;
        m_Corners[1].x = 2.0f * sway;
        m_Corners[0].y = 0.8f * sway;
        m_Corners[1].y = 0.8f * TVZ::TableSin(1.35f * m_Phase);
        picture->SetPosition(picture->GetPosition()); // the quad is built again
    }
    // Q prints the name of the tree under the pointer.
    if (CGameServices::IsKeyDown(TVZ::LetterKey('Q')))
    {
        // Tested at every update, so a held key prints the name again each time.
        const TVZ::CInputState* input = CGameServices::GetInput();
        if (input && HitTest(input->m_MousePosition))
            TVZ::PrintNote("%s", GetName().c_str());
    }
    // The tree has no Draw of its own, so its colour is passed on to the picture here.
    if (picture)
        picture->SetColor(GetColor(), false);
    return result;
}

void CTreeDecor::Save(pugi::xml_node& element)
{
    element.append_attribute("tree_type") = m_TreeType;
}
