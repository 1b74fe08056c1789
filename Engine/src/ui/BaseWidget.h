#pragma once

#include "core/AffineMatrix.h"
#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/StringUtils.h"
#include "core/Transform.h"
#include "core/Vector.h"
#include "ui/BaseWidgetEvent.h"
#include "core/EventDispatcher.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace TVZ
{
class CRender;
}

namespace TVZ::tarvel::ui
{
// The screen size in design units, against which widgets under a parent without size are placed.
TVZ::Vector GetWidgetScreenSize();

// The renderer widgets draw with: the application's (none before there is an application).
TVZ::CRender* GetWidgetRender();

// The base of everything visible: a node of the widget tree with its placement, colour and input.
class CBaseWidget : public CEventDispatcher
{
public:
    using Listener = std::function<ReturnCodes(CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData)>;
    using Corners = std::array<TVZ::Vector, 4>;

    // Queued reorders: 0-3 act on a child, 4-7 on this widget within its parent.
    enum ChildOp
    {
        OP_CHILD_TO_FRONT = 0,
        OP_CHILD_TO_BACK = 1,
        OP_CHILD_BELOW = 2,
        OP_CHILD_ABOVE = 3,
        OP_SELF_TO_FRONT = 4,
        OP_SELF_TO_BACK = 5,
        OP_SELF_BELOW = 6,
        OP_SELF_ABOVE = 7
    };

    CBaseWidget();
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    // Destroys the children not yet destroyed, runs the on-destroy function, leaves the parent.
    virtual ~CBaseWidget();

    // Called once by the creation function right after construction.
    virtual void Init() {}
    // Called by the hot reload.
    virtual void OnReload() {}
    // The widget's size.
    virtual TVZ::Vector GetSize() const { return m_Size; }
    // The rectangle offered to the children for their anchors.
    virtual TVZ::Vector GetContentSize() const { return m_Size; }
    // Whether a design point lies inside the corner polygon.
    virtual bool HitTest(const TVZ::Vector& point);
    virtual void OnPositionChanged() {}
    virtual void OnBlendChanged() {}
    virtual void OnRotationChanged() {}
    virtual void OnScaleChanged() {}
    virtual void OnSizeChanged() {}
    virtual void OnColorChanged() {}
    virtual void OnHotSpotChanged() {}
    // Reads the type's own attributes and child elements from a layout element.
    virtual void LoadFromXml(const pugi::xml_node& element);
    // Runs after a layout element and its children were applied.
    virtual void OnXmlLoaded() {}
    virtual void OnTransformChanged() {}
    virtual void OnDisabledChanged() {}
    virtual void OnChildAdded(CBaseWidget* child);
    virtual void OnAddedToParent() {}
    // Re-layout after a change of the render device or the screen size (0 before, 1 after).
    virtual void OnRenderChange(int changeType);
    // Passes a focus change (1 lost, 0 gained) to every child.
    virtual void OnFocusChange(int changeType);
    virtual bool IsDisabled() const { return m_Disabled; }
    virtual void SetScale9(bool scale9) { m_Scale9 = scale9; }

    // Input walks: children from the topmost down, then the widget's own listener.
    virtual ReturnCodes OnMouseMove(const TVZ::Vector& position);
    virtual ReturnCodes OnMouseDown(const TVZ::Vector& position, int button);
    virtual ReturnCodes OnMouseUp(const TVZ::Vector& position, int button);
    virtual ReturnCodes OnMouseWheel(int wheel);
    virtual ReturnCodes OnKeyDown(int key);
    virtual ReturnCodes OnKeyUp(int key);

    // Update walk: children from the last to the first (dt in seconds).
    virtual ReturnCodes Update(float dt);
    // Draws the widget itself (nothing in the base).
    virtual ReturnCodes Draw() { return RC_CONTINUE; }
    // Draws on top of the children (nothing in the base).
    virtual ReturnCodes DrawDebug() { return RC_CONTINUE; }
    // Draw walk: this widget, then its children from the first to the last.
    virtual ReturnCodes DrawChildren();

    virtual const std::string& GetName() const { return m_Name; }
    virtual void SetName(const std::string& name) { m_Name = name; }
    virtual int GetTag() const { return m_Tag; }
    virtual void SetTag(int tag) { m_Tag = tag; }
    virtual int GetChildIndex() const { return m_ChildIndex; }
    virtual void SetChildIndex(int index) { m_ChildIndex = index; }
    virtual bool GetCatchTouch() const { return m_CatchTouch; }
    virtual void SetCatchTouch(bool catchTouch) { m_CatchTouch = catchTouch; }
    virtual bool GetCatchKeys() const { return m_CatchKeys; }
    virtual void SetCatchKeys(bool catchKeys) { m_CatchKeys = catchKeys; }
    virtual bool GetUpdatable() const { return m_Updatable; }
    virtual void SetUpdatable(bool updatable) { m_Updatable = updatable; }
    virtual bool IsRenderable() const { return m_Renderable; }
    virtual void SetRenderable(bool renderable) { m_Renderable = renderable; }
    virtual bool IsVisible() const { return m_Visible; }
    virtual void SetVisible(bool visible) { m_Visible = visible; }
    virtual bool IsDestroyed() const { return m_Destroyed; }
    virtual void SetDestroyed(bool destroyed) { m_Destroyed = destroyed; }
    virtual bool GetCascadeOpacity() const { return m_CascadeOpacity; }
    virtual void SetCascadeOpacity(bool cascade) { m_CascadeOpacity = cascade; }
    virtual bool GetCascadeColorChange() const { return m_CascadeColorChange; }
    virtual void SetCascadeColorChange(bool cascade) { m_CascadeColorChange = cascade; }
    virtual bool GetIgnoreCascadeColor() const { return m_IgnoreCascadeColor; }
    virtual void SetIgnoreCascadeColor(bool ignore) { m_IgnoreCascadeColor = ignore; }
    virtual bool IsHovered() const { return m_Hovered; }
    virtual void SetHovered(bool hovered) { m_Hovered = hovered; }
    virtual bool GetDebug() const { return m_Debug; }
    virtual void SetDebug(bool debug) { m_Debug = debug; }
    virtual bool IsPressed() const { return m_Pressed; }
    virtual void SetPressed(bool pressed) { m_Pressed = pressed; }
    virtual int GetSortMode() const { return m_SortMode; }
    virtual void SetSortMode(int mode) { m_SortMode = mode; }
    virtual bool IsPersistent() const { return m_Persistent; }
    virtual void SetPersistent(bool persistent) { m_Persistent = persistent; }
    virtual bool IsChildListFrozen() const { return m_ChildListFrozen; }
    virtual void SetChildListFrozen(bool frozen) { m_ChildListFrozen = frozen; }
    virtual bool IsRootWidget() const { return m_RootWidget; }
    virtual void SetRootWidget(bool root) { m_RootWidget = root; }
    virtual bool IsLayoutLocked() const { return m_LayoutLocked; }
    virtual void SetLayoutLocked(bool locked) { m_LayoutLocked = locked; }
    virtual bool IsGeometryLocked() const { return m_GeometryLocked; }
    virtual void SetGeometryLocked(bool locked) { m_GeometryLocked = locked; }

    // --- children and parent ---

    // Adds a child; while this widget walks its children the add waits until the child-list pass.
    void AddChild(CBaseWidget* child);
    // Takes a child (or a pending add) out of the list without destroying it.
    void RemoveChild(CBaseWidget* child);
    // Detaches and destroys every child.
    void RemoveAllChildren();
    // Moves this widget under another parent, optionally keeping its place on screen.
    void MoveToParent(CBaseWidget* newParent, bool keepWorld);
    // Sets the parent field, the transform link and the cascaded colour (used by AddChild).
    void SetParent(CBaseWidget* parent);
    CBaseWidget* GetParent() const { return m_Parent; }
    const std::vector<CBaseWidget*>& GetChildren() const { return m_Children; }
    const std::deque<CBaseWidget*>& GetPendingAdds() const { return m_PendingAdds; }
    // Depth-first search of the children (and then the pending adds); null when absent.
    CBaseWidget* GetChildByTag(int tag, bool recursive) const;
    CBaseWidget* GetChildByName(const std::string& name, bool recursive) const;
    bool IsWalking() const { return m_Walking > 0; }

    // --- layers and order ---

    void SetLayer(int layer);
    int GetLayer() const { return m_Layer; }
    int GetHighestChildLayer() const { return m_HighestChildLayer; }
    void SortChildrenByLayer(CBaseWidget* child);
    // Stable sort by layer and renumbering, without a child to raise the highest layer.
    void SortChildren();
    void BringChildToFront(CBaseWidget* child);
    void SendChildToBack(CBaseWidget* child);
    void PlaceChildBelow(CBaseWidget* child, CBaseWidget* other);
    void PlaceChildAbove(CBaseWidget* child, CBaseWidget* other);
    void BringToFront();
    void SendToBack();
    void PlaceBelow(CBaseWidget* other);
    void PlaceAbove(CBaseWidget* other);
    // Runs the reorders queued during a walk.
    void ApplyChildOps();
    size_t GetQueuedChildOpCount() const { return m_ChildOps.size(); }

    // --- state ---

    void SetDisabled(bool disabled);
    // Marks the widget for deletion after the frame; a persistent widget is only detached.
    void Destroy();
    // After the frame: joins the pending adds, drops destroyed children, recurses.
    void UpdateChildList();

    // --- geometry ---

    void SetPosition(const TVZ::Vector& position);
    void SetPositionF(float x, float y, float z);
    void SetPositionX(float x);
    void SetPositionY(float y);
    // The position as set (before anchoring).
    TVZ::Vector GetPosition() const { return m_LocalTransform.position; }
    float GetPositionY() const { return m_LocalTransform.position.y; }
    // Where the pivot lands in the parent's coordinates.
    TVZ::Vector GetResolvedPosition() const { return m_Transform.position; }
    void SetSize(const TVZ::Vector& size);
    void SetScale(const TVZ::Vector& scale);
    void SetScaleF(float x, float y, float z);
    void SetScaleX(float x);
    void SetScaleY(float y);
    void SetScaleOne(float scale);
    TVZ::Vector GetScale() const { return m_Transform.scale; }
    // Degrees, wrapped once into [0, 360) for values just outside it.
    void SetRotation(float degrees);
    float GetRotation() const { return m_Rotation; }
    void SetHotSpot(int hotSpot, const TVZ::Vector& custom = TVZ::Vector());
    int GetHotSpot() const { return m_HotSpot; }
    const TVZ::Vector& GetCustomHotSpot() const { return m_CustomHotSpot; }
    // The point of the own rectangle that a hot-spot value names.
    TVZ::Vector GetHotSpotOffset(int hotSpot) const;
    void SetAnchor(int anchor) { m_Anchor = anchor; }
    int GetAnchor() const { return m_Anchor; }
    const TVZ::STransform& GetTransform() const { return m_Transform; }
    const TVZ::STransform& GetLocalTransform() const { return m_LocalTransform; }
    const TVZ::STransform& GetParentWorldTransform() const { return m_ParentWorld; }
    // The resolved transform composed with all ancestors, without a parent link.
    TVZ::STransform GetWorldTransform() const;
    void UpdateTransform();
    void UpdatePlacement();
    void UpdateCorners();
    // A design point in the own rectangle's coordinates; false (and a point that hits nothing)
    // when the transform cannot be inverted.
    bool WorldToLocal(const TVZ::Vector& point, TVZ::Vector& local);
    TVZ::Vector WorldToLocal(const TVZ::Vector& point);
    // Corner polygon: (0,0), (w,0), (w,h), (0,h) in design coordinates.
    const Corners& GetCorners() const { return m_Corners; }
    // Quad vertices: (0,0), (w,0), (0,h), (w,h) in design coordinates.
    const Corners& GetQuad() const { return m_Quad; }

    // --- colour ---

    // With cascade the colour becomes the own colour and the parent's is multiplied in.
    void SetColor(const TVZ::Color& color, bool cascade);
    // Alpha 0-255 into both colours, pushed down to the children.
    void SetOpacity(float alpha);
    const TVZ::Color& GetColor() const { return m_Color; }
    const TVZ::Color& GetOwnColor() const { return m_OwnColor; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode);
    bool GetScale9() const { return m_Scale9; }
    // Eight hexadecimal digits AARRGGBB of a wide text.
    static TVZ::Color ParseWideHexColor(const std::wstring& text);

    // --- input ---

    void SetListener(Listener listener);
    bool HasListener() const { return static_cast<bool>(m_Listener); }
    // A listener that consumes every event reaching it.
    void SetBaseEventListener();
    // Calls the listener (when set) with a copy held for the call.
    ReturnCodes CallListener(CBaseWidget_EventType type, const CBaseWidget_EventData& data);
    void SetOnDestroy(std::function<void()> onDestroy) { m_OnDestroy = std::move(onDestroy); }

    // --- layouts ---

    // Applies a layout file's root element to this widget.
    void LoadFromFile(const std::string& path);
    // Applies one layout element to this widget and creates its "object" children.
    void ApplyXml(const pugi::xml_node& element);

    // Whether the widget is in the registry's live list.
    bool IsRegistered() const { return m_Registered; }

    // Expires when the widget is deleted: handles and callbacks that may outlive it keep a weak copy.
    std::weak_ptr<const void> GetLifeToken() const { return m_LifeToken; }

protected:
    // Whether a child is offered pointer or key events by the input walks.
    bool TakesTouch(const CBaseWidget* child) const;
    bool TakesKeys(const CBaseWidget* child) const;

    // Copies the children so that a walk survives changes to the list.
    std::vector<CBaseWidget*> SnapshotChildren() const { return m_Children; }

    TVZ::Vector m_Size;
    TVZ::STransform m_Transform;      // resolved: pivot, rotation, scale, resolved position, parent link
    TVZ::STransform m_LocalTransform; // as set: its position is the unresolved position
    TVZ::Color m_Color;               // effective
    TVZ::Color m_OwnColor;

private:
    friend class CWidgetRegistry;

    struct SQueuedOp
    {
        int op;
        CBaseWidget* widget;
        CBaseWidget* other;
    };

    // The walk over the children of an input event; returns the last result and whether it stopped.
    template <class Call>
    ReturnCodes WalkInput(bool keys, bool& stopped, Call call);
    void AttachChild(CBaseWidget* child);
    void SortAndRenumber();
    // Moves the child at position index to where a stable sort by layer puts it.
    void MoveToLayerPlace(size_t index);
    // Child indices after positions [from, to) changed, and after any erase since the last renumbering.
    void RenumberChanged(size_t from, size_t to);
    // The list may have left layer order (sort mode 0, or a layer changed without a re-sort).
    void MarkLayerOrderBroken();
    // The position of a child in the list, or the list's size when it is not there.
    size_t FindChild(const CBaseWidget* child) const;
    // Notes the erase of the child at a position (the indices after it are stale).
    void EraseChildAt(size_t index);
    void RecomputeColorForParent();
    void Detach();
    void EraseFromLists(CBaseWidget* child);
    void ForgetQueuedOps(const CBaseWidget* widget);
    bool Contains(const CBaseWidget* child) const;
    bool IsAncestorOf(const CBaseWidget* widget) const;
    void QueueOp(int op, CBaseWidget* widget, CBaseWidget* other);
    void ResolvePosition();
    void KeepWorldTransform(const TVZ::STransform& world);
    void DrawOutline();

    std::vector<SQueuedOp> m_ChildOps;
    Corners m_Quad{};
    std::string m_Name;
    int m_BlendMode = 3;
    int m_Tag = -1;
    int m_ChildIndex = 0;
    bool m_CatchTouch = false;
    bool m_CatchKeys = true;
    bool m_Updatable = true;
    bool m_Renderable = true;
    bool m_Disabled = false;
    bool m_Scale9 = false;
    bool m_Visible = true;
    bool m_Destroyed = false;
    bool m_CascadeOpacity = true;
    bool m_CascadeColorChange = false;
    bool m_IgnoreCascadeColor = false;
    bool m_Hovered = false;
    bool m_Debug = false;
    bool m_Pressed = false;
    int m_SortMode = 1;
    bool m_Persistent = false;
    bool m_ChildListFrozen = false;
    bool m_RootWidget = false;
    bool m_LayoutLocked = false;
    bool m_GeometryLocked = false;
    bool m_Registered = false;
    int m_HotSpot = HS_MID;
    TVZ::Vector m_CustomHotSpot;
    TVZ::STransform m_ParentWorld;
    float m_Rotation = 0.0f;
    int m_Layer = 0;
    int m_HighestChildLayer = 0;
    int m_Anchor = HS_MID;
    Corners m_Corners{};
    TVZ::SAffineMatrix m_Affine;   // of the world transform, rebuilt with the corners
    TVZ::SMatrix3 m_InverseWorld;  // rebuilt by each WorldToLocal
    int m_Walking = 0; // nesting depth of walks over the children
    std::vector<CBaseWidget*> m_Children;
    // The children are in ascending layer order; the first m_NumberedCount have index = position.
    bool m_LayerOrdered = true;
    size_t m_NumberedCount = 0;
    unsigned m_OrderBreaks = 0; // counts MarkLayerOrderBroken calls
    std::deque<CBaseWidget*> m_PendingAdds;
    CBaseWidget* m_Parent = nullptr;
    std::shared_ptr<const Listener> m_Listener;
    std::function<void()> m_OnDestroy;
    std::shared_ptr<const int> m_LifeToken = std::make_shared<const int>(0);
};
} // namespace TVZ::tarvel::ui
