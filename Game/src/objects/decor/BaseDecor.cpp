/*
 * Chooses plant pictures and lets decorations sway by moving the vertices of their picture
 * directly. AddPicture makes the child, CaptureQuad builds its mesh once and remembers where the
 * upper corners rest, and MoveUpperVertices shifts them from there, doing nothing until a capture
 * has succeeded.
 */
#include "objects/decor/BaseDecor.h"

#include "core/Random.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "render/Vertex.h"
#include "ui/ImageWidget.h"

void IBaseDecor::Save(pugi::xml_node& element)
{
    (void)element;
}

std::string IBaseDecor::GetPlantPicture(const char* kind, int type)
{
    // Kind "bush" and type 3 give "/decor/bush/3.png"; without a game scene and with version 1 the
    // whole path is "images/elements/night/decor/bush/3.png".
    const std::string file = std::string("/decor/") + kind + "/" + std::to_string(type) + ".png";
    if (CGameServices::GetConfigInt("zarvokh_version", 1) > 2)
        return "images/elements" + file;
    const std::string skin = g_GameScene ? g_GameScene->GetField().GetSkin() : "night";
    return "images/elements/" + skin + file;
}

float IBaseDecor::RandomWholeSecond()
{
    return static_cast<float>(TVZ::Rand() % 11);
}

TVZ::tarvel::ui::CImageWidget* IBaseDecor::AddPicture(const std::string& path, float scale)
{
    TVZ::tarvel::ui::CImageWidget* picture = TVZ::tarvel::CreateImageWidget(path);
    picture->SetColor(GetColor(), true);
    AddChild(picture);
    picture->SetScaleF(scale, scale, scale);
    SetSize(picture->GetSize().Scale(scale));
    return picture;
}

void IBaseDecor::CaptureQuad(TVZ::tarvel::ui::CImageWidget* picture)
{
    if (m_Captured || !picture)
        return;
    picture->UpdateMesh();
    TVZ::CSpriteMesh& mesh = picture->GetMesh();
    m_Vertices = mesh.GetVertices();
    m_VertexCount = mesh.GetVertexCount();
    if (!m_Vertices || m_VertexCount < 4)
        return; // nothing to sway
    for (int i = 0; i < 2; ++i)
    {
        m_StartX[i] = m_Vertices[i].x;
        m_StartY[i] = m_Vertices[i].y;
    }
    // Building the quad again would put the corners back at rest and lose the sway.
    picture->SetMeshFrozen(true);
    m_Captured = true;
}

void IBaseDecor::MoveUpperVertices(float dx, float dy0, float dy1)
{
    if (!m_Captured)
        return;
    // Added to the resting places, not the current ones, so offsets do not pile up from frame to
    // frame.
    m_Vertices[0].x = m_StartX[0] + dx;
    m_Vertices[1].x = m_StartX[1] + dx;
    m_Vertices[0].y = m_StartY[0] + dy0;
    m_Vertices[1].y = m_StartY[1] + dy1;
}
