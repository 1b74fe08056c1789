#pragma once

#include "editor/EditorObject.h"
#include "editor/EditorPoint.h"
#include "level/EditorScene.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}
namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui
class CBasePathObject;
class CEditorResourceSelectorWindow;

// The level editor's scene (the scene "editor"): the current level's waypoints and roads over
// its preview picture, with its path objects. In point mode clicks lay down chains of linked
// points, Control drags a point, Insert links two points and Delete removes one; in object mode
// objects from the two palettes hang on the pointer until they are dropped on a point or a road,
// and are moved, nudged, turned, mirrored, varied and deleted. F5 edits the scripts in the
// outside text editor; F3 saves the level file and plays the level. While one exists the global
// editor pointer names it: path objects and buildings then leave out their play-only parts.
class CSceneEditor : public TVZ::tarvel::ui::CBaseWidget, public IEditorScene
{
public:
    static constexpr const char* LAYOUT = "xml/screens/editor/editor.xml";
    static constexpr const char* MARKER_PICTURE = "images/editor/selected.png";
    static constexpr const char* GAME_SCENE = "game";
    // How near (in each axis, strictly) the pointer must be to take a point or a place on a road.
    static constexpr float PICK_RADIUS = 10.0f;

    enum ETag
    {
        TAG_MARKER = 101,
        TAG_POINT_MODE = 200,
        TAG_RESOURCES = 201,
        TAG_BUILDINGS = 202,
        TAG_STATUS = 203
    };
    enum EMode
    {
        MODE_POINTS = 0,
        MODE_OBJECTS = 1,
        MODE_TOOLBAR = 2
    };

    using Points = std::vector<std::unique_ptr<SEditorPoint>>;
    using Objects = std::vector<std::unique_ptr<SEditorObject>>;

    // Becomes the open editor.
    CSceneEditor();
    // Clears the editor pointer when it names this editor.
    ~CSceneEditor() override;
    CSceneEditor(const CSceneEditor&) = delete;
    CSceneEditor& operator=(const CSceneEditor&) = delete;

    // The open editor, or null.
    static CSceneEditor* GetOpen();

    // The layout, the toolbar's buttons, the input listener and the two palettes; object mode.
    void Init() override;
    // Empties the lists and reads the level again.
    void OnReload() override;
    // A device reset takes the screen size again.
    void OnRenderChange(int changeType) override;
    // The points, roads and guides of the mode (point mode, or an object being dragged).
    TVZ::tarvel::ui::ReturnCodes DrawDebug() override;

    // Reads the level's file into the editor's records and shows its preview.
    void LoadLevel(int level, bool gv) override;
    // Writes the level's file; false (with an "ERROR: " line) when it was not written.
    bool SaveLevel();
    int GetLevel() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }
    bool IsGVLevel() const { return m_GVLevel; }

    // A new object of a registered type on the pointer, hanging there (hovered, selected and
    // dragged) until it is dropped on the path; null, with "Type is not register: <type>", for an
    // unknown type.
    SEditorObject* AddObject(const std::string& type);
    // Deletes every point and object.
    void ClearAll();
    // Opens a palette; the object selection goes, and the editor is in object mode.
    void ShowResourceSelector();
    void ShowBuildingsSelector();
    // The scene's listener: pointer moves, button presses and releases, and key releases.
    TVZ::tarvel::ui::ReturnCodes OnInput(TVZ::tarvel::ui::CBaseWidget* widget, TVZ::tarvel::ui::CBaseWidget_EventType type,
                                         const TVZ::tarvel::ui::CBaseWidget_EventData& data);

    const Points& GetPoints() const { return m_Points; }
    const Objects& GetObjects() const { return m_Objects; }
    int GetMode() const { return m_Mode; }
    SEditorPoint* GetHoveredPoint() const { return m_HoveredPoint; }
    SEditorPoint* GetSelectedPoint() const { return m_SelectedPoint; }
    SEditorPoint* GetDraggedPoint() const { return m_DraggedPoint; }
    SEditorObject* GetHoveredObject() const { return m_HoveredObject; }
    SEditorObject* GetSelectedObject() const { return m_SelectedObject; }
    SEditorObject* GetDraggedObject() const { return m_DraggedObject; }
    const std::string& GetBeforeInit() const { return m_BeforeInit; }
    const std::string& GetAfterInit() const { return m_AfterInit; }
    const std::string& GetFinish() const { return m_Finish; }
    TVZ::tarvel::ui::CButtonWidget* GetToolbarButton(int tag) const;
    CEditorResourceSelectorWindow* GetResourceSelector() const { return m_ResourceSelector.Get(); }
    CEditorResourceSelectorWindow* GetBuildingsSelector() const { return m_BuildingsSelector.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetPreview() const { return m_Preview.Get(); }
    // The pointer as the input state last saw it.
    static TVZ::Vector GetCursor();

private:
    friend class CEditorLevelFile;
    friend class CEditorOverlay;
    friend class CEditorSnippets;

    // The mode, with button 200 disabled (the look of the active mode) in point mode and enabled
    // in object mode; moving a toolbar button leaves the button as it is.
    void SetMode(int mode);
    void ShowSelector(CEditorResourceSelectorWindow* selector);
    // A new object of the type read from an element of the level file (or an empty one), with
    // its marker, added to the editor and the object list; null for an unknown type.
    SEditorObject* CreateObject(const pugi::xml_node& element);
    static void ShowMarker(SEditorObject* record, bool visible);
    void Select(SEditorObject* record);
    void DeleteObject(SEditorObject* record);
    SEditorPoint* NewPoint(const TVZ::Vector& position);
    static void Link(SEditorPoint* a, SEditorPoint* b);
    void DeleteSelectedPoint();
    void ShowStatus(const std::string& key);

    void OnMove(const TVZ::Vector& cursor);
    void OnButtonDown(const TVZ::Vector& cursor, int button);
    void OnButtonUp(const TVZ::Vector& cursor, int button);
    void OnKey(int key);
    void MoveToolbarButton(const TVZ::Vector& cursor);
    void StopMovingToolbarButton();
    void MovePointMode(const TVZ::Vector& cursor);
    void MoveObjectMode(const TVZ::Vector& cursor);
    void ReleasePointMode(const TVZ::Vector& cursor, int button);
    void ReleaseObjectMode(int button);
    // Puts the dragged object on the first point, else the first place on a road, within the
    // pick radius of the cursor; it stays off the path when there is none.
    void Snap(SEditorObject& record, const TVZ::Vector& cursor);
    void Nudge(float dx, float dy);
    void Turn(float degrees);
    void ChangeVariant(bool next);
    void LinkSelectedToHovered();
    // Saves, then plays the level in a new game scene; a save that fails keeps the editor open
    // once (F3 again leaves without saving).
    void SaveAndPlay();

    int m_Level = -1;
    bool m_GVLevel = false;
    std::string m_Skin;
    Points m_Points;
    Objects m_Objects;
    std::string m_BeforeInit;
    std::string m_AfterInit;
    std::string m_Finish;
    float m_PickRadius = PICK_RADIUS;
    int m_Mode = MODE_OBJECTS;
    SEditorPoint* m_HoveredPoint = nullptr;
    SEditorPoint* m_SelectedPoint = nullptr;
    SEditorPoint* m_DraggedPoint = nullptr;
    TVZ::Vector m_PointDragStart;
    SEditorObject* m_HoveredObject = nullptr;
    SEditorObject* m_SelectedObject = nullptr;
    SEditorObject* m_DraggedObject = nullptr;
    bool m_SaveFailed = false;

    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_PointModeButton;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_ResourcesButton;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_BuildingsButton;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_Status;
    CWidgetRef<CEditorResourceSelectorWindow> m_ResourceSelector;
    CWidgetRef<CEditorResourceSelectorWindow> m_BuildingsSelector;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Preview;

    // The toolbar button under the pointer while Control is held, the one being moved, its
    // place and the pointer when the move began.
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_ToolbarCandidate;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_MovedButton;
    TVZ::Vector m_MoveStart;
    TVZ::Vector m_MovePress;
};
