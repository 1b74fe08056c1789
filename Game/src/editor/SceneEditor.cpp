/*
 * Runs the level editor: it keeps points and objects as records, changes them by pointer and keys,
 * and leaves loading and saving to CEditorLevelFile. Init binds events to OnInput, which hands
 * them on by mode: objects, points or moving toolbar buttons. A move finds the hovered record, a
 * press selects it or starts a drag, and a release ends the drag, so each handler relies on
 * pointers set by the one before. Those pointers are raw while the lists own the records, so code
 * that removes a record must clear them as well.
 */
#include "editor/SceneEditor.h"

#include "core/Console.h"
#include "core/InputState.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "editor/EditorLevelFile.h"
#include "editor/EditorOverlay.h"
#include "editor/EditorResourceSelectorWindow.h"
#include "editor/EditorSnippets.h"
#include "level/GameDisplay.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/PathObjectFactory.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "objects/BoxObject.h"
#include "objects/BridgeObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/FunicularBuilding.h"
#include "platform/KeyMap.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel;
using TVZ::Vector;
using ui::CBaseWidget;
using ui::ReturnCodes;

namespace
{
constexpr int KeyOf(char letter)
{
    return TVZ::VK_A + (letter - 'A');
}

constexpr int BUTTON_LEFT = 0;
constexpr int BUTTON_RIGHT = 2;
// Nudges and turns, and the same with Shift held.
constexpr float NUDGE_STEP = 1.0f;
constexpr float NUDGE_STEP_SHIFT = 10.0f;
constexpr float TURN_STEP = 5.0f;
constexpr float TURN_STEP_SHIFT = 45.0f;
// The places on a road that an object dropped there can take.
constexpr float ROAD_STEP = 0.05f;
constexpr uint32_t ON_PATH_COLOR = 0xFFFFFFFF;
constexpr uint32_t OFF_PATH_COLOR = 0xAAFF0000;
// The size of the editor's hit rectangle of an object without a size of its own.
constexpr float OBJECT_BOX = 64.0f;

constexpr const char* HINT_TEXT = "editor_hint";
constexpr const char* POINT_CARRIES_OBJECTS_TEXT = "editor_point_carries_objects";
constexpr const char* NOT_SAVED_TEXT = "editor_not_saved";

// Strictly within the radius in each axis.
bool IsNear(const Vector& a, const Vector& b, float radius)
{
    // The area is a square, not a circle: with a radius of 10, a distance of 9 in both axes is
    // near although the straight distance is about 12.7, while exactly 10 in one axis is not.
    return std::fabs(a.x - b.x) < radius && std::fabs(a.y - b.y) < radius;
}

Vector Flat(const Vector& position)
{
    return Vector(position.x, position.y, 0.0f);
}

bool IsDown(int key)
{
    return CGameServices::IsKeyDown(key);
}
} // namespace

CSceneEditor::CSceneEditor()
{
    g_SceneEditor = this;
}

CSceneEditor::~CSceneEditor()
{
    // Only its own entry is cleared: if another editor has been created meanwhile, the global
    // names that one and must stay.
    if (g_SceneEditor == this)
        g_SceneEditor = nullptr;
    // The records go; the object widgets are children and go with the editor.
    m_HoveredPoint = m_SelectedPoint = m_DraggedPoint = nullptr;
    m_HoveredObject = m_SelectedObject = m_DraggedObject = nullptr;
}

CSceneEditor* CSceneEditor::GetOpen()
{
    return dynamic_cast<CSceneEditor*>(g_SceneEditor);
}

Vector CSceneEditor::GetCursor()
{
    const TVZ::CInputState* input = CGameServices::GetInput();
    return input ? Flat(input->m_MousePosition) : Vector();
}

// --- the scene ---

void CSceneEditor::Init()
{
    IGameDisplay* display = CGameServices::GetDisplay();
    if (display)
        SetSize(display->GetScreenSize());
    LoadFromFile(LAYOUT);
    SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData& data) {
        return OnInput(widget, type, data);
    });
    m_Mode = MODE_OBJECTS;
    m_HoveredPoint = m_SelectedPoint = m_DraggedPoint = nullptr;
    m_HoveredObject = m_SelectedObject = m_DraggedObject = nullptr;
    m_PickRadius = PICK_RADIUS;
    // Set again after the layout is loaded, so that the screen's size holds whatever size the
    // layout gave the scene.
    if (display)
        SetSize(display->GetScreenSize());
    SetCatchTouch(true);
    SetCatchKeys(true);

    const auto button = [this](int tag) {
        auto* found = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tag, true));
        if (!found)
            TVZ::PrintError("%s has no toolbar button %d", LAYOUT, tag);
        return found;
    };
    m_PointModeButton.Reset(button(TAG_POINT_MODE));
    m_ResourcesButton.Reset(button(TAG_RESOURCES));
    m_BuildingsButton.Reset(button(TAG_BUILDINGS));
    const auto bind = [this](ui::CButtonWidget* target, void (CSceneEditor::*action)()) {
        if (!target)
            return;
        // The handler holds a bare pointer to the editor, so it asks the life token first; a click
        // that comes after the editor is gone does nothing.
        target->m_ClickHandler = [this, action, life = GetLifeToken()](ui::CButtonWidget*, ui::CButtonWidget_EventType event) {
            if (!life.expired() && event == ui::ButtonEvent_Clicked)
                (this->*action)();
        };
    };
    if (ui::CButtonWidget* points = m_PointModeButton.Get())
    {
        points->m_ClickHandler = [this, life = GetLifeToken()](ui::CButtonWidget*, ui::CButtonWidget_EventType event) {
            if (!life.expired() && event == ui::ButtonEvent_Clicked && m_Mode != MODE_POINTS)
                SetMode(MODE_POINTS);
        };
    }
    bind(m_ResourcesButton.Get(), &CSceneEditor::ShowResourceSelector);
    bind(m_BuildingsButton.Get(), &CSceneEditor::ShowBuildingsSelector);
    m_Status.Reset(dynamic_cast<ui::CTextWidget*>(GetChildByTag(TAG_STATUS, true)));
    ShowStatus(HINT_TEXT);

    for (bool resources : {true, false})
    {
        CEditorResourceSelectorWindow* selector = CEditorResourceSelectorWindow::Create();
        selector->Setup(resources);
        AddChild(selector);
        (resources ? m_ResourceSelector : m_BuildingsSelector).Reset(selector);
    }
}

void CSceneEditor::OnReload()
{
    ClearAll();
    LoadLevel(m_Level, m_GVLevel);
}

void CSceneEditor::OnRenderChange(int changeType)
{
    CBaseWidget::OnRenderChange(changeType);
    if (changeType != 1)
        return;
    if (IGameDisplay* display = CGameServices::GetDisplay())
        SetSize(display->GetScreenSize());
}

ReturnCodes CSceneEditor::DrawDebug()
{
    CEditorOverlay::Draw(*this);
    return ui::RC_CONTINUE;
}

void CSceneEditor::LoadLevel(int level, bool gv)
{
    CEditorLevelFile::Load(*this, level, gv);
}

bool CSceneEditor::SaveLevel()
{
    return CEditorLevelFile::Save(*this);
}

ui::CButtonWidget* CSceneEditor::GetToolbarButton(int tag) const
{
    switch (tag)
    {
    case TAG_POINT_MODE:
        return m_PointModeButton.Get();
    case TAG_RESOURCES:
        return m_ResourcesButton.Get();
    case TAG_BUILDINGS:
        return m_BuildingsButton.Get();
    default:
        return nullptr;
    }
}

void CSceneEditor::SetMode(int mode)
{
    m_Mode = mode;
    if (ui::CButtonWidget* points = m_PointModeButton.Get())
    {
        if (mode == MODE_POINTS)
            points->SetDisabled(true);
        else if (mode == MODE_OBJECTS)
            points->SetDisabled(false);
    }
}

void CSceneEditor::ShowStatus(const std::string& key)
{
    if (ui::CTextWidget* status = m_Status.Get())
        status->SetText(ui::CWidgetServices::GetText(key));
}

void CSceneEditor::ShowResourceSelector()
{
    ShowSelector(m_ResourceSelector.Get());
}

void CSceneEditor::ShowBuildingsSelector()
{
    ShowSelector(m_BuildingsSelector.Get());
}

void CSceneEditor::ShowSelector(CEditorResourceSelectorWindow* selector)
{
    if (!selector)
        return;
    selector->Show();
    // A palette's choice becomes the new selection, so the old one is given up and a running drag
    // ends here. SetMode also leaves point mode, since the chosen object has to follow the pointer
    // in object mode.
    ShowMarker(m_SelectedObject, false);
    m_HoveredObject = m_SelectedObject = m_DraggedObject = nullptr;
    SetMode(MODE_OBJECTS);
}

// --- records ---

SEditorObject* CSceneEditor::AddObject(const std::string& type)
{
    // CreateObject reads its object from an XML node, so a new object gets a minimal one with
    // nothing but its type. If no object can be made, null is returned before the former selection
    // is touched.
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("object");
    element.append_attribute("type") = type.c_str();
    SEditorObject* record = CreateObject(element);
    if (!record)
        return nullptr;
    const Vector cursor = GetCursor();
    record->object->SetPosition(cursor);
    record->object->UpdateRequirements();
    ShowMarker(m_SelectedObject, false);
    // All three name the new record, so it hangs on the pointer without a press: MoveObjectMode
    // carries it along until ReleaseObjectMode drops it on a point or a road.
    m_HoveredObject = m_SelectedObject = m_DraggedObject = record;
    ShowMarker(record, true);
    m_PointDragStart = cursor;
    SetMode(MODE_OBJECTS);
    return record;
}

SEditorObject* CSceneEditor::CreateObject(const pugi::xml_node& element)
{
    const std::string type = element.attribute("type").value();
    CBasePathObject* object = CPathObjectFactory::GetInstance().CreateObject(type);
    if (!object)
        return nullptr; // the registry reported the type
    if (!m_Skin.empty())
        object->SetSkin(m_Skin);
    object->LoadFromNode(element);
    object->SetResourceId(type);
    object->UpdateRequirements();
    // One zero side is enough to replace both: 120 by 0 becomes 64 by 64.
    if (object->GetSize().x == 0.0f || object->GetSize().y == 0.0f)
        object->SetSize(Vector(OBJECT_BOX, OBJECT_BOX, 0.0f));
    AddChild(object);

    auto* marker = Create<ui::CImageWidget>();
    marker->SetTexture(MARKER_PICTURE);
    marker->SetTag(TAG_MARKER);
    marker->SetAnchor(HS_MU);
    marker->SetHotSpot(HS_MD);
    marker->SetVisible(false);
    object->AddChild(marker);

    auto record = std::make_unique<SEditorObject>();
    record->object.Reset(object);
    m_Objects.push_back(std::move(record));
    // The list owns the record through a unique_ptr, so the returned pointer stays valid when the
    // list grows, until the record is erased. The widget belongs to the scene as a child.
    return m_Objects.back().get();
}

void CSceneEditor::ShowMarker(SEditorObject* record, bool visible)
{
    CBasePathObject* object = record ? record->object.Get() : nullptr;
    if (!object)
        return;
    if (CBaseWidget* marker = object->GetChildByTag(TAG_MARKER, false))
        marker->SetVisible(visible);
}

void CSceneEditor::Select(SEditorObject* record)
{
    // Hidden first and shown last, so that selecting the record that is already selected leaves
    // its marker visible.
    ShowMarker(m_SelectedObject, false);
    m_SelectedObject = record;
    ShowMarker(record, true);
}

void CSceneEditor::DeleteObject(SEditorObject* record)
{
    if (!record)
        return;
    // The widget is destroyed while the record can still name it; erasing the record alone would
    // leave the object in the scene.
    if (CBasePathObject* object = record->object.Get())
        object->Destroy();
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [record](const std::unique_ptr<SEditorObject>& kept) { return kept.get() == record; }),
                    m_Objects.end());
    m_HoveredObject = m_SelectedObject = m_DraggedObject = nullptr;
}

void CSceneEditor::ClearAll()
{
    for (const std::unique_ptr<SEditorObject>& record : m_Objects)
    {
        if (CBasePathObject* object = record->object.Get())
            object->Destroy();
    }
    m_Objects.clear();
    m_Points.clear();
    // Nothing names a record that is gone.
    m_HoveredPoint = m_SelectedPoint = m_DraggedPoint = nullptr;
    m_HoveredObject = m_SelectedObject = m_DraggedObject = nullptr;
}

SEditorPoint* CSceneEditor::NewPoint(const Vector& position)
{
    auto point = std::make_unique<SEditorPoint>();
    point->position = Flat(position);
    point->id = static_cast<int>(m_Points.size());
    m_Points.push_back(std::move(point));
    return m_Points.back().get();
}

void CSceneEditor::Link(SEditorPoint* a, SEditorPoint* b)
{
    // Each direction is a link of its own and is tested on its own, so a road that exists one way
    // gains just the missing way and none is doubled.
    if (!a->HasLinkTo(b))
        a->links.push_back({b, false});
    if (!b->HasLinkTo(a))
        b->links.push_back({a, false});
}

void CSceneEditor::DeleteSelectedPoint()
{
    SEditorPoint* point = m_SelectedPoint;
    if (!point)
        return;
    // Objects keep their places: a point that carries one (or ends the road one stands on) stays.
    for (const std::unique_ptr<SEditorObject>& record : m_Objects)
    {
        if (!record->IsAnchoredAt(point))
            continue;
        const CBasePathObject* object = record->object.Get();
        TVZ::PrintError("The point %d carries the object \"%s\": move or delete the object first", point->id,
                        object ? object->GetResourceId().c_str() : "");
        ShowStatus(POINT_CARRIES_OBJECTS_TEXT);
        return;
    }
    // Links hold raw pointers, which Snap follows when an object is dragged, so none may be left
    // to the point when it is erased.
    for (const std::unique_ptr<SEditorPoint>& other : m_Points)
        other->RemoveLinksTo(point);
    m_Points.erase(std::remove_if(m_Points.begin(), m_Points.end(),
                                  [point](const std::unique_ptr<SEditorPoint>& kept) { return kept.get() == point; }),
                   m_Points.end());
    m_HoveredPoint = m_SelectedPoint = m_DraggedPoint = nullptr;
}

// --- input ---

ReturnCodes CSceneEditor::OnInput(CBaseWidget* widget, ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData& data)
{
    (void)widget;
    switch (type)
    {
    case ui::BW_MOVE_INSIDE:
        OnMove(Flat(data.position));
        break;
    case ui::BW_MOUSE_DOWN:
        OnButtonDown(Flat(data.position), data.button);
        break;
    case ui::BW_MOUSE_UP:
        OnButtonUp(Flat(data.position), data.button);
        break;
    case ui::BW_KEY_UP:
        OnKey(data.key);
        break;
    default:
        break;
    }
    return ui::RC_CONTINUE;
}

void CSceneEditor::OnMove(const Vector& cursor)
{
    // Runs first because it can change the mode, and the tests below must see the new one: over a
    // toolbar button with Control held, no point or object is hovered or dragged.
    MoveToolbarButton(cursor);
    if (m_Mode == MODE_POINTS)
        MovePointMode(cursor);
    else if (m_Mode == MODE_OBJECTS)
        MoveObjectMode(cursor);
}

// With Control held, the first visible button under the pointer becomes the candidate.
// OnButtonDown makes it the moved button, and each move shifts it until the mouse button or
// Control is let go. Toolbar mode lasts while Control is held, even if the pointer leaves the
// button.
void CSceneEditor::MoveToolbarButton(const Vector& cursor)
{
    const bool control = IsDown(TVZ::VK_CONTROL);
    if (control)
    {
        ui::CButtonWidget* over = nullptr;
        for (ui::CButtonWidget* button : {m_ResourcesButton.Get(), m_BuildingsButton.Get(), m_PointModeButton.Get()})
        {
            if (button && button->IsVisible() && button->HitTest(cursor))
            {
                over = button;
                break;
            }
        }
        if (over)
        {
            m_Mode = MODE_TOOLBAR;
            // A button being moved stays the candidate even when it is dragged across another one.
            // Otherwise the former candidate takes the pointer again before the new one gives it
            // up.
            if (!m_MovedButton && m_ToolbarCandidate.Get() != over)
            {
                if (ui::CButtonWidget* former = m_ToolbarCandidate.Get())
                    former->SetCatchTouch(true);
                m_ToolbarCandidate.Reset(over);
                // The press goes to the editor, which moves the button.
                over->SetCatchTouch(false);
            }
        }
    }
    // Adding the pointer's way since the press keeps the grip: a button at (20, 10) pressed at
    // (30, 15) stands at (40, 35) when the pointer is at (50, 40).
    if (ui::CButtonWidget* moved = m_MovedButton.Get())
        moved->SetPosition(m_MoveStart + (cursor - m_MovePress));
    if (!control)
    {
        // Control let go: the buttons take the pointer again and the editor edits objects.
        const bool wasMoving = m_Mode == MODE_TOOLBAR;
        StopMovingToolbarButton();
        if (wasMoving)
            SetMode(MODE_OBJECTS);
    }
}

void CSceneEditor::StopMovingToolbarButton()
{
    for (ui::CButtonWidget* button : {m_ToolbarCandidate.Get(), m_MovedButton.Get()})
    {
        if (button)
            button->SetCatchTouch(true);
    }
    m_ToolbarCandidate.Reset(nullptr);
    m_MovedButton.Reset(nullptr);
}

void CSceneEditor::MovePointMode(const Vector& cursor)
{
    if (SEditorPoint* dragged = m_DraggedPoint)
    {
        for (const std::unique_ptr<SEditorObject>& record : m_Objects)
        {
            CBasePathObject* object = record->object.Get();
            if (!object)
                continue;
            if (record->p1 && record->p2 && (record->p1 == dragged || record->p2 == dragged))
            {
                // The cursor stands in for the dragged end. With ends (0, 0) and (200, 0), percent
                // 0.5 and offset (0, -10), dragging the first end to (40, 0) puts the object at
                // (120, -10).
                const Vector from = record->p1 == dragged ? cursor : record->p1->position;
                const Vector to = record->p2 == dragged ? cursor : record->p2->position;
                object->SetPosition(Flat(from + (to - from).Scale(record->percent) + record->offset));
            }
            // An object on the point itself moves by the same step as the point, which keeps its
            // nudges. The step needs the point's old position, so that is overwritten only after
            // the loop.
            if (record->point == dragged)
                object->SetPosition(Flat(object->GetPosition() + (cursor - dragged->position)));
        }
        dragged->position = cursor;
    }
    m_HoveredPoint = nullptr;
    for (const std::unique_ptr<SEditorPoint>& point : m_Points)
    {
        if (IsNear(cursor, point->position, m_PickRadius))
        {
            m_HoveredPoint = point.get();
            break;
        }
    }
}

void CSceneEditor::MoveObjectMode(const Vector& cursor)
{
    SEditorObject* dragged = m_DraggedObject;
    if (!dragged)
    {
        if (IsDown(TVZ::VK_SPACE) && m_SelectedObject)
        {
            CBasePathObject* object = m_SelectedObject->object.Get();
            // With Space held, the product's place follows the pointer, measured from the
            // building: a building at (300, 200) and a pointer at (320, 170) give (20, -30).
            if (auto* building = dynamic_cast<CBaseBuilding*>(object); building && object->GetCategory() == E_OBJECT_BUILDING)
                building->SetProductPosition(Flat(cursor - building->GetPosition()));
        }
        m_HoveredObject = nullptr;
        for (const std::unique_ptr<SEditorObject>& record : m_Objects)
        {
            CBasePathObject* object = record->object.Get();
            if (object && object->HitTest(cursor))
            {
                m_HoveredObject = record.get();
                break;
            }
        }
        return;
    }
    CBasePathObject* object = dragged->object.Get();
    if (!object)
        return;
    object->SetPosition(cursor);
    // Snap writes only on a hit, so the former anchor and offset must be given up first; else an
    // object pulled off its road would still count as on it.
    dragged->offset = Vector();
    dragged->LeavePath();
    Snap(*dragged, cursor);
    // The layer is the object's y cut to a whole number, 120 for 120.7. It is read back from the
    // object because Snap may have moved it away from the pointer.
    object->SetLayer(static_cast<int>(object->GetPosition().y));
    object->SetCascadeColorChange(true);
    object->SetCascadeOpacity(true);
    object->SetColor(TVZ::Color::FromPacked(dragged->onPath ? ON_PATH_COLOR : OFF_PATH_COLOR), true);
}

// Points are tried before roads, so an object dropped at a crossing hangs on the point and not on
// the end of a road. The first hit in list order wins, not the nearest, and on a miss the record
// and the position stay as the caller set them.
void CSceneEditor::Snap(SEditorObject& record, const Vector& cursor)
{
    CBasePathObject* object = record.object.Get();
    for (const std::unique_ptr<SEditorPoint>& point : m_Points)
    {
        if (!IsNear(cursor, point->position, m_PickRadius))
            continue;
        object->SetPosition(point->position);
        record.point = point.get();
        record.onPath = true;
        return;
    }
    for (const std::unique_ptr<SEditorPoint>& point : m_Points)
    {
        for (const SEditorLink& link : point->links)
        {
            // A road kept out of the game's graph carries nothing.
            if (link.ignore || !link.target)
                continue;
            const Vector road = link.target->position - point->position;
            // The fraction adds up in single precision: the last place tried is 0.95.
            for (float t = 0.0f; t <= 1.0f; t += ROAD_STEP)
            {
                // On a road from (0, 0) to (200, 0) the places tried are 10 apart, and t = 0.5
                // gives (100, 0). The record's percent is this fraction, from which MovePointMode
                // places the object again when an end moves.
                const Vector at = Flat(point->position + road.Scale(t));
                if (!IsNear(cursor, at, m_PickRadius))
                    continue;
                object->SetPosition(at);
                record.p1 = point.get();
                record.p2 = link.target;
                record.percent = t;
                record.onPath = true;
                return;
            }
        }
    }
}

void CSceneEditor::OnButtonDown(const Vector& cursor, int button)
{
    const bool control = IsDown(TVZ::VK_CONTROL);
    // Toolbar mode takes the press whichever mouse button it is, so nothing under the toolbar is
    // selected. The two stored places are the base from which MoveToolbarButton works out each
    // shift.
    if (m_Mode == MODE_TOOLBAR)
    {
        ui::CButtonWidget* candidate = m_ToolbarCandidate.Get();
        if (control && candidate)
        {
            m_MovedButton.Reset(candidate);
            m_MoveStart = candidate->GetPosition();
            m_MovePress = cursor;
        }
        return;
    }
    if (button != BUTTON_LEFT)
        return;
    if (m_Mode == MODE_POINTS)
    {
        if (control && m_HoveredPoint)
        {
            m_DraggedPoint = m_HoveredPoint;
            m_PointDragStart = cursor;
        }
        return;
    }
    if (m_HoveredObject)
    {
        Select(m_HoveredObject);
        if (control)
            m_DraggedObject = m_HoveredObject;
    }
}

void CSceneEditor::OnButtonUp(const Vector& cursor, int button)
{
    if (m_Mode == MODE_TOOLBAR)
    {
        // Read before StopMovingToolbarButton empties the reference. If no button was being moved,
        // the mode is left as it is.
        const bool moved = static_cast<bool>(m_MovedButton);
        StopMovingToolbarButton();
        if (moved)
            SetMode(MODE_OBJECTS);
        return;
    }
    if (m_Mode == MODE_POINTS)
        ReleasePointMode(cursor, button);
    else
        ReleaseObjectMode(button);
}

void CSceneEditor::ReleasePointMode(const Vector& cursor, int button)
{
    if (button == BUTTON_RIGHT)
    {
        m_SelectedPoint = nullptr;
        return;
    }
    if (button != BUTTON_LEFT)
        return;
    if (m_Points.empty())
    {
        m_SelectedPoint = NewPoint(cursor);
        return;
    }
    // Ends a drag as well: the dragged point has followed the pointer, so a point is hovered when
    // the button goes up.
    if (m_HoveredPoint)
    {
        m_SelectedPoint = m_HoveredPoint;
        m_DraggedPoint = nullptr;
        return;
    }
    if (!m_SelectedPoint || IsDown(TVZ::VK_CONTROL))
    {
        m_SelectedPoint = m_DraggedPoint = nullptr;
        return;
    }
    // The new point becomes the selection, so successive clicks on free ground draw one connected
    // road.
    SEditorPoint* point = NewPoint(cursor);
    Link(point, m_SelectedPoint);
    m_SelectedPoint = point;
}

void CSceneEditor::ReleaseObjectMode(int button)
{
    if (button == BUTTON_RIGHT)
    {
        if (m_SelectedObject)
            DeleteObject(m_SelectedObject);
        return;
    }
    if (button != BUTTON_LEFT)
        return;
    // An object released away from every point and road stays on the pointer: m_DraggedObject is
    // kept, and the next move carries on with it.
    if (SEditorObject* dragged = m_DraggedObject; dragged && dragged->onPath)
    {
        CBasePathObject* object = dragged->object.Get();
        if (IsDown(TVZ::VK_SHIFT) && object)
        {
            // Dropped, and the same type again on the pointer: a row is stamped along a road.
            ShowMarker(dragged, false);
            AddObject(object->GetResourceId());
        }
        else
        {
            m_DraggedObject = nullptr;
        }
    }
    // MoveObjectMode does not renew the hovered object during a drag, so after a drop this is
    // still the dropped object, or its stamped successor, and it stays selected.
    if (!m_HoveredObject)
    {
        ShowMarker(m_SelectedObject, false);
        m_SelectedObject = nullptr;
    }
    else
    {
        Select(m_HoveredObject);
    }
}

void CSceneEditor::OnKey(int key)
{
    const float step = IsDown(TVZ::VK_SHIFT) ? NUDGE_STEP_SHIFT : NUDGE_STEP;
    const float turn = IsDown(TVZ::VK_SHIFT) ? TURN_STEP_SHIFT : TURN_STEP;
    switch (key)
    {
    case KeyOf('C'):
        if (IsDown(TVZ::VK_CONTROL))
            ClearAll();
        break;
    case TVZ::VK_ESCAPE:
        if (m_Mode != MODE_OBJECTS)
            SetMode(MODE_OBJECTS);
        break;
    case TVZ::VK_F3:
        SaveAndPlay();
        break;
    case KeyOf('W'):
    case TVZ::VK_UP:
        Nudge(0.0f, -step);
        break;
    case KeyOf('S'):
    case TVZ::VK_DOWN:
        Nudge(0.0f, step);
        break;
    case KeyOf('A'):
    case TVZ::VK_LEFT:
        Nudge(-step, 0.0f);
        break;
    case KeyOf('D'):
    case TVZ::VK_RIGHT:
        Nudge(step, 0.0f);
        break;
    case KeyOf('F'):
        if (m_Mode == MODE_OBJECTS && m_SelectedObject && m_SelectedObject->object)
            m_SelectedObject->object->Flip();
        break;
    case KeyOf('Z'):
        Turn(-turn);
        break;
    case KeyOf('X'):
        Turn(turn);
        break;
    case TVZ::VK_F5:
        CEditorSnippets::Edit(*this);
        break;
    case TVZ::VK_INSERT:
        if (m_Mode == MODE_POINTS)
            LinkSelectedToHovered();
        break;
    case TVZ::VK_DELETE:
        if (m_Mode == MODE_POINTS)
            DeleteSelectedPoint();
        else if (m_Mode == MODE_OBJECTS && m_SelectedObject)
            DeleteObject(m_SelectedObject);
        break;
    case TVZ::VK_NEXT:
        ChangeVariant(true);
        break;
    case TVZ::VK_PRIOR:
        ChangeVariant(false);
        break;
    case TVZ::VK_F6:
        if (m_Mode == MODE_OBJECTS && m_SelectedObject && m_SelectedObject->object &&
            m_SelectedObject->object->GetResourceId() == CEditorLevelFile::SCRIPTED_TYPE)
            CEditorLevelFile::PrepareScripted(*m_SelectedObject->object.Get());
        break;
    default:
        break;
    }
}

void CSceneEditor::Nudge(float dx, float dy)
{
    const Vector by(dx, dy, 0.0f);
    if (m_Mode == MODE_OBJECTS && m_SelectedObject)
    {
        if (CBasePathObject* object = m_SelectedObject->object.Get())
        {
            object->SetPosition(object->GetPosition() + by);
            // MovePointMode adds the offset again when an end of the object's road is dragged, so
            // the nudge survives: three nudges of 1 to the right give (3, 0). Dragging the object
            // itself clears it.
            m_SelectedObject->offset = m_SelectedObject->offset + by;
        }
    }
    else if (m_Mode == MODE_POINTS && m_SelectedPoint)
    {
        // Only the point: the objects on it keep their places until the point is dragged.
        m_SelectedPoint->position = m_SelectedPoint->position + by;
    }
}

void CSceneEditor::Turn(float degrees)
{
    if (m_Mode != MODE_OBJECTS || !m_SelectedObject || !m_SelectedObject->object)
        return;
    if (CBaseWidget* pictures = m_SelectedObject->object->GetObjectContainer())
    {
        // Only the container inside the object is turned, so the object's own rotation stays, and
        // the marker, a child of the object, does not turn along.
        pictures->SetRotation(pictures->GetRotation() + degrees);
        pictures->UpdateTransform();
    }
}

void CSceneEditor::ChangeVariant(bool next)
{
    if (m_Mode != MODE_OBJECTS || !m_SelectedObject)
        return;
    CBasePathObject* object = m_SelectedObject->object.Get();
    if (!object)
        return;
    // The resource id picks the case and the cast guards it, so an object whose class does not fit
    // its type is left unchanged. Boxes and bridges step both ways; plant bridges and funiculars
    // react only to Page Down.
    const std::string& type = object->GetResourceId();
    if (type == "resource_box")
    {
        if (auto* box = dynamic_cast<CBoxObject*>(object))
            next ? box->NextBoxType() : box->PrevBoxType();
    }
    else if (type == "obstacle_bridge")
    {
        if (auto* bridge = dynamic_cast<CBridgeObject*>(object))
            next ? bridge->NextBridgeType() : bridge->PrevBridgeType();
    }
    else if (next && type == "obstacle_plant_bridge")
    {
        if (auto* bridge = dynamic_cast<CPlantBridgeObject*>(object))
            bridge->NextBridgeType();
    }
    else if (next && type == "building_funicular")
    {
        if (auto* funicular = dynamic_cast<CFunicularBuilding*>(object))
            funicular->ToggleLevel();
    }
}

void CSceneEditor::LinkSelectedToHovered()
{
    SEditorPoint* selected = m_SelectedPoint;
    SEditorPoint* hovered = m_HoveredPoint;
    if (!selected || !hovered || selected == hovered)
        return;
    if (!hovered->HasLinkTo(selected))
        Link(selected, hovered);
    // The selection moves on even when the road already existed, so Insert over one point after
    // another strings them together.
    m_SelectedPoint = hovered;
}

void CSceneEditor::SaveAndPlay()
{
    // Only the first failed save stops here: the status line tells of it and the flag is set, so
    // the next F3 goes on to the game even if saving fails again.
    if (!SaveLevel() && !m_SaveFailed)
    {
        m_SaveFailed = true;
        ShowStatus(NOT_SAVED_TEXT);
        return;
    }
    managers::CScenesManager& scenes = CGameServices::GetScenes();
    // While the game scene is being created GetOpen finds no editor; the failure branch below puts
    // this one back.
    if (g_SceneEditor == this)
        g_SceneEditor = nullptr;
    CBaseWidget* scene = scenes.CreateScene(GAME_SCENE);
    auto* game = dynamic_cast<IGameScene*>(scene);
    // Covers both no scene at all and a scene of another kind. The latter was never made current,
    // so it is destroyed here.
    if (!game)
    {
        TVZ::PrintError("The scene \"%s\" plays no level: the editor stays open", GAME_SCENE);
        if (scene)
            scene->Destroy();
        g_SceneEditor = this;
        return;
    }
    scenes.SetScene(scene);
    game->StartLevel(m_Level, m_GVLevel);
}
