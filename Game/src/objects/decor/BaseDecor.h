#pragma once

#include "ui/BaseWidget.h"

#include <string>

namespace TVZ
{
struct SVertex;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
}

// The base of the living parts of a level's background (bushes, trees, fog, the mine trolley):
// widgets of the level's scene layout with no part in the play.
class IBaseDecor : public TVZ::tarvel::ui::CBaseWidget
{
public:
    // Writes the decoration's own attribute ("tree_type" or "fog"); the base writes nothing.
    virtual void Save(pugi::xml_node& element);

    // The picture of a swaying plant: the shared folder of the newer content ("zarvokh_version"
    // above 2), else the level's image set ("night" without a game scene).
    static std::string GetPlantPicture(const char* kind, int type);
    // Where a plant's sway starts: a random whole second from 0 to 10.
    static float RandomWholeSecond();

    // Whether the picture's quad is frozen and its first two vertices remembered.
    bool IsCaptured() const { return m_Captured; }

protected:
    // The picture as a child, in the decoration's colour and scaled; the decoration takes the
    // picture's scaled size.
    TVZ::tarvel::ui::CImageWidget* AddPicture(const std::string& path, float scale);
    // At the first draw: the picture's quad is built once and frozen, and its upper corners
    // (vertices 0 and 1) remembered, so that the sway moves them from there.
    void CaptureQuad(TVZ::tarvel::ui::CImageWidget* picture);
    // Moves the two upper vertices from their remembered places.
    void MoveUpperVertices(float dx, float dy0, float dy1);

    TVZ::SVertex* m_Vertices = nullptr;
    int m_VertexCount = 0;
    bool m_Captured = false;
    float m_StartX[2] = {0.0f, 0.0f};
    float m_StartY[2] = {0.0f, 0.0f};
};
