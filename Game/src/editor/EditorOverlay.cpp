/*
 * Draws the editor's guides for one frame from the editor's current state, which it only reads.
 * Draw first decides whether the mode calls for guides at all, then paints the point markers, the
 * roads, the rays of the selected point and last the lines of the selected object. Places are
 * handled in the editor's own coordinates, and CPainter shifts them by the editor's world position
 * just before they reach the renderer.
 */
#include "editor/EditorOverlay.h"

#include "core/Color.h"
#include "editor/SceneEditor.h"
#include "objects/BasePathObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "render/Render.h"

#include <cmath>
#include <cstdint>

using TVZ::Color;
using TVZ::Vector;

namespace
{
// The line colours (0xAARRGGBB); the alpha of the white ones is given beside them.
constexpr uint32_t WHITE = 0x00FFFFFF;
// The alphas given as separate numbers are multiplied by the mode's factor; colours with their
// alpha packed in are drawn as they stand in both modes.
constexpr unsigned POINT_ALPHA_PICKED = 255;
constexpr unsigned POINT_ALPHA = 190;
constexpr unsigned ROAD_ALPHA = 120;
constexpr uint32_t ANCHOR_OF_DRAGGED = 0xFFFF0000;
// A road kept out of the game's graph.
constexpr uint32_t IGNORED_ROAD = 0x00FF9040;
constexpr uint32_t SELECTED_RAYS = 0xC8FF7850;
constexpr uint32_t SELECTED_TO_CURSOR = 0xC85078FF;
constexpr uint32_t SELECTED_MARKER = 0x0000FFFF;
constexpr unsigned SELECTED_MARKER_ALPHA = 120;
constexpr uint32_t PRODUCT_LINE = 0x96B478FF;
constexpr uint32_t PRODUCT_MARKER = 0xDC5078FF;
constexpr uint32_t ANCHOR_LINE = 0xFFB478FF;
constexpr uint32_t ANCHOR_MARKER = 0xDC50FF78;

constexpr float MARKER_THICKNESS = 10.0f;
constexpr float LINE_THICKNESS = 2.0f;
constexpr float ANCHOR_LINE_THICKNESS = 1.0f;
constexpr int RAYS = 8;
// About 45 degrees in radians, so 8 rays go round the circle: the last is at 5.495, one step short
// of a full turn (6.28).
constexpr float RAY_STEP = 0.785f;
// The alpha of everything in object mode, where the path is only a guide for the drop.
constexpr float OBJECT_MODE_FACTOR = 0.3f;

// Replaces whatever alpha the packed colour holds. The cast cuts the fraction off: 255 at the
// factor 0.3 is 76.5 and becomes 76.
Color WithAlpha(uint32_t rgb, float alpha)
{
    Color color = Color::FromPacked(rgb);
    color.SetA(static_cast<unsigned>(alpha));
    return color;
}

class CPainter
{
public:
    CPainter(TVZ::CRender& render, const Vector& origin) : m_Render(render), m_Origin(origin) {}

    void Line(const Vector& from, const Vector& to, float thickness, const Color& color)
    {
        m_Render.DrawLine(At(from), At(to), thickness, color);
    }
    // The pick radius either side of a place.
    void Marker(const Vector& at, const Color& color)
    {
        Line(Vector(at.x - CSceneEditor::PICK_RADIUS, at.y), Vector(at.x + CSceneEditor::PICK_RADIUS, at.y),
             MARKER_THICKNESS, color);
    }

private:
    // Shifts only; the editor's scale and rotation play no part here.
    Vector At(const Vector& local) const { return Vector(local.x + m_Origin.x, local.y + m_Origin.y, 0.0f); }

    TVZ::CRender& m_Render;
    Vector m_Origin;
};

// False when nothing is dragged. An empty anchor matches no point, since the caller passes only
// points from the list.
bool IsAnchorOf(const SEditorObject* dragged, const SEditorPoint* point)
{
    return dragged && (dragged->point == point || dragged->p1 == point || dragged->p2 == point);
}
} // namespace

void CEditorOverlay::Draw(const CSceneEditor& editor)
{
    TVZ::CRender* render = TVZ::tarvel::ui::GetWidgetRender();
    const SEditorObject* dragged = editor.GetDraggedObject();
    // In object mode the guides need a dragged object; a selected one alone shows nothing.
    const int mode = editor.GetMode();
    if (!render || !(mode == CSceneEditor::MODE_POINTS || (mode == CSceneEditor::MODE_OBJECTS && dragged)))
        return;
    CPainter painter(*render, editor.GetWorldTransform().position);
    const float factor = mode == CSceneEditor::MODE_POINTS ? 1.0f : OBJECT_MODE_FACTOR;
    const CSceneEditor::Points& points = editor.GetPoints();
    const SEditorPoint* hovered = editor.GetHoveredPoint();
    const SEditorPoint* selected = editor.GetSelectedPoint();

    for (const std::unique_ptr<SEditorPoint>& point : points)
    {
        const bool picked = point.get() == hovered || point.get() == selected;
        // Red goes before the picked state and is not dimmed in object mode, while a plain marker
        // there falls from 190 to 57.
        const Color color = IsAnchorOf(dragged, point.get())
                                ? Color::FromPacked(ANCHOR_OF_DRAGGED)
                                : WithAlpha(WHITE, (picked ? POINT_ALPHA_PICKED : POINT_ALPHA) * factor);
        painter.Marker(point->position, color);
    }
    // Roads are kept in both of their points, so each shows though the last point's are left out.
    for (size_t index = 0; index + 1 < points.size(); ++index)
    {
        for (const SEditorLink& link : points[index]->links)
        {
            if (link.target)
                painter.Line(points[index]->position, link.target->position, LINE_THICKNESS,
                             WithAlpha(link.ignore ? IGNORED_ROAD : WHITE, ROAD_ALPHA * factor));
        }
    }

    const Vector cursor = CSceneEditor::GetCursor();
    // The rays show only while a point is selected, none is dragged and the pointer is over no
    // point.
    if (!editor.GetDraggedPoint() && !hovered && selected)
    {
        const Vector from = selected->position;
        // The rays are as long as the pointer is far, so their ends lie on a circle through it.
        // From (100, 100) with the pointer at (130, 140) the length is 50, and ray 0 ends at (150,
        // 100).
        const float length = (cursor - from).GetLength();
        for (int ray = 0; ray < RAYS; ++ray)
        {
            const float angle = RAY_STEP * static_cast<float>(ray);
            painter.Line(from, from + Vector(std::cos(angle), std::sin(angle)).Scale(length), LINE_THICKNESS,
                         Color::FromPacked(SELECTED_RAYS));
        }
        painter.Line(from, cursor, LINE_THICKNESS, Color::FromPacked(SELECTED_TO_CURSOR));
        painter.Marker(from, WithAlpha(SELECTED_MARKER, SELECTED_MARKER_ALPHA * factor));
    }

    const SEditorObject* record = editor.GetSelectedObject();
    // The widget may be gone although its record is still selected, so the reference is tested
    // before use.
    const CBasePathObject* object = record ? record->object.Get() : nullptr;
    if (mode != CSceneEditor::MODE_OBJECTS || !object)
        return;
    const Vector at = object->GetPosition();
    if (const auto* building = dynamic_cast<const CBaseBuilding*>(object))
    {
        // The product position is relative to the building, hence the sum.
        const Vector product = at + building->GetProductPosition();
        painter.Line(at, product, LINE_THICKNESS, Color::FromPacked(PRODUCT_LINE));
        painter.Marker(product, Color::FromPacked(PRODUCT_MARKER));
    }
    // Taking the offset away gives the place on the point or road: an object at (210, 95) with the
    // offset (10, -5) is anchored at (200, 100).
    const Vector anchor = at - record->offset;
    painter.Line(at, anchor, ANCHOR_LINE_THICKNESS, Color::FromPacked(ANCHOR_LINE));
    painter.Marker(anchor, Color::FromPacked(ANCHOR_MARKER));
}
