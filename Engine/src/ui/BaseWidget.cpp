/*
 * Keeps a tree of widgets in order and passes drawing, updates, input, placement and colour down
 * through it. A child list is kept in drawing order: drawing runs from its start, while updates
 * and input run from its end, so the widget drawn last is asked first. While a widget walks its
 * children, new children and reorder requests are only queued; UpdateChildList later takes in the
 * children and DrawChildren replays the requests. Geometry runs from parent to child: the position
 * as set is resolved against the parent into the transform, and the corners used by hit tests
 * follow from that. Destroyed children stay listed, skipped by the walks, until UpdateChildList or
 * a destructor unlinks them.
 */
#include "ui/BaseWidget.h"
#include "ui/WidgetServices.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "core/Geometry.h"
#include "core/SinTable.h"
#include "core/StringUtils.h"
#include "render/Render.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
// Marks a widget as walking its children for the lifetime of the guard (walks may nest).
class WalkGuard
{
public:
    WalkGuard(int& depth) : m_Depth(depth)
    {
        ++m_Depth;
        CWidgetRegistry::EnterWalk();
    }
    ~WalkGuard()
    {
        --m_Depth;
        CWidgetRegistry::LeaveWalk();
    }
    // A copy would lower the depth and leave the registry's walk a second time for a single entry.
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    // Refers to the widget's own counter, which the destructor still writes, so the widget has to
    // outlive the guard.
    int& m_Depth;
};

// trunc(p / 255 * c) in single precision.
unsigned MultiplyChannel(unsigned p, unsigned c)
{
    // With p = 128 and c = 200 this gives 100.39, cut to 100; p = 255 makes the factor exactly 1
    // and leaves c unchanged.
    float value = static_cast<float>(p) / 255.0f * static_cast<float>(c);
    return static_cast<unsigned>(std::clamp(value, 0.0f, 255.0f));
}

unsigned ClampToByte(float value)
{
    // Converting a negative or NaN float to unsigned is undefined, so both are turned into 0
    // before the cast.
    if (!(value > 0.0f))
        return 0; // also NaN
    return static_cast<unsigned>(std::min(value, 255.0f));
}

// The anchor's point of a w x h rectangle, measured from its centre.
TVZ::Vector AnchorOffset(int anchor, float w, float h)
{
    // An anchor outside the 3 x 3 grid adds no offset, which is the same result as the middle
    // cell, 4.
    if (anchor < 0 || anchor > 8)
        return TVZ::Vector();
    // Cells are numbered row by row. Anchor 5 in a 200 x 100 rectangle is column 2, row 1, giving
    // (100, 0); anchor 0 gives (-100, -50).
    float dx = static_cast<float>(anchor % 3 - 1) * (w / 2);
    float dy = static_cast<float>(anchor / 3 - 1) * (h / 2);
    return TVZ::Vector(dx, dy);
}

const char* NameOf(const CBaseWidget* widget)
{
    return widget ? widget->GetName().c_str() : "";
}

} // namespace

TVZ::CRender* GetWidgetRender()
{
    return CWidgetServices::GetRender();
}

TVZ::Vector GetWidgetScreenSize()
{
    // The view size once the output is fitted, the design size before.
    if (g_Application)
    {
        const TVZ::Vector view = g_Application->m_SystemInfo.GetScreenSize();
        if (view.x > 0.0f && view.y > 0.0f)
            return view;
    }
    return TVZ::GetDesignSize();
}

CBaseWidget::CBaseWidget() = default;

// Works on a copy of both lists, because destroying a persistent child detaches it and so erases
// it from the lists being walked. The owner's callback runs once the children are unlinked but
// while this widget still has its parent.
CBaseWidget::~CBaseWidget()
{
    // The subtree goes with its root: children are queued for deletion, persistent ones detached.
    std::vector<CBaseWidget*> kids(m_Children.begin(), m_Children.end());
    kids.insert(kids.end(), m_PendingAdds.begin(), m_PendingAdds.end());
    for (CBaseWidget* child : kids)
    {
        if (child->m_Parent == this && !child->IsDestroyed())
            child->Destroy();
    }
    // Children that were only marked destroyed still point here. Their own destructors would call
    // EraseFromLists on this dead widget, so the links are cut now. The loop still reads every
    // child, so it relies on Destroy having queued them and not deleted them.
    for (CBaseWidget* child : kids)
    {
        if (child->m_Parent == this)
        {
            child->m_Parent = nullptr;
            child->m_Transform.parent = nullptr;
        }
    }
    m_Children.clear();
    m_PendingAdds.clear();
    if (m_OnDestroy)
        m_OnDestroy();
    // A parent whose child-list pass never ran (frozen or detached) must not keep a dangling entry.
    if (m_Parent)
    {
        m_Parent->EraseFromLists(this);
        m_Parent = nullptr;
    }
    CWidgetRegistry::GetInstance().Forget(this);
}

// --- children and parent ---------------------------------------------------------------------

bool CBaseWidget::Contains(const CBaseWidget* child) const
{
    // A child waiting in the pending list counts as contained, although it has no position in
    // m_Children yet.
    return FindChild(child) < m_Children.size() ||
           std::find(m_PendingAdds.begin(), m_PendingAdds.end(), child) != m_PendingAdds.end();
}

size_t CBaseWidget::FindChild(const CBaseWidget* child) const
{
    // Compares pointers only (a queued pointer may name a widget that is gone), from both ends:
    // the newest and the oldest children are found at once.
    const size_t count = m_Children.size();
    // With five children the order of comparison is 0, 4, 1, 3, 2. A missing child yields the list
    // size, which callers test as "not found".
    for (size_t front = 0, back = count; front < back; ++front)
    {
        if (m_Children[front] == child)
            return front;
        if (m_Children[--back] == child)
            return back;
    }
    return count;
}

// While the list is in layer order, m_NumberedCount is the length of the leading part whose child
// indices match their positions. Erasing shifts everything from index on, so with six numbered
// children, erasing index 2 leaves only the first two as correctly numbered.
void CBaseWidget::EraseChildAt(size_t index)
{
    m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
    m_NumberedCount = std::min(m_NumberedCount, index);
}

// Starts at the widget's parent, so a widget is not its own ancestor, and null gives false.
bool CBaseWidget::IsAncestorOf(const CBaseWidget* widget) const
{
    for (const CBaseWidget* p = widget ? widget->m_Parent : nullptr; p; p = p->m_Parent)
    {
        if (p == this)
            return true;
    }
    return false;
}

void CBaseWidget::AddChild(CBaseWidget* child)
{
    if (!child)
    {
        TVZ::PrintError("Child is NULL!");
        return;
    }
    if (child == this)
    {
        TVZ::PrintError("You try to add object as his child! %s", NameOf(child));
        return;
    }
    if (child->m_Parent)
    {
        // Also refuses a second add to the same parent, which would list the child twice.
        TVZ::PrintError("Object - %s was already added to parent %s!'", NameOf(child), NameOf(child->m_Parent));
        return;
    }
    // A cycle would make every climb along m_Parent, including the one in IsAncestorOf, run
    // forever.
    if (child->IsAncestorOf(this))
    {
        TVZ::PrintError("Object - %s is an ancestor of %s and cannot be its child!", NameOf(child), NameOf(this));
        return;
    }
    // The parent link is set even if the listing is put off. A pending child thus already has its
    // parent's transform and colour, and a second add is refused by the check above.
    child->SetParent(this);
    if (IsWalking())
    {
        m_PendingAdds.push_back(child);
        return;
    }
    AttachChild(child);
}

// Lists the child, puts it in its place and only then places it on screen. It is called from
// AddChild outside a walk and from UpdateChildList for children that had to wait; the parent link
// must already be set.
void CBaseWidget::AttachChild(CBaseWidget* child)
{
    // Appended, then moved to where a stable sort of the whole list would put it: after every
    // child of an equal or lower layer. Only the children whose position changed are renumbered.
    const bool wasOrdered = m_LayerOrdered;
    // OnChildAdded may change layers or reorder the list. Comparing this counter afterwards shows
    // whether the order was broken meanwhile, even if a sort has set m_LayerOrdered again.
    const unsigned breaks = m_OrderBreaks;
    // Looking at the last child is enough, since in an ordered list it has the highest layer.
    if (!m_Children.empty() && m_Children.back()->GetLayer() > child->GetLayer())
        m_LayerOrdered = false;
    m_NumberedCount = std::min(m_NumberedCount, m_Children.size());
    m_Children.push_back(child);
    OnChildAdded(child);
    // Three cases by cost: still in order, so only the new entry needs a number; only the new
    // child out of place, so it alone is moved; anything else, a full sort. Adding layer 1 to
    // layers 0, 2, 2 moves the child from index 3 to index 1 and renumbers from there.
    if (m_SortMode == 1)
    {
        m_HighestChildLayer = std::max(m_HighestChildLayer, child->GetLayer());
        const size_t count = m_Children.size();
        if (m_LayerOrdered)
            RenumberChanged(count, count);
        else if (wasOrdered && breaks == m_OrderBreaks && m_Children.back() == child)
            MoveToLayerPlace(count - 1);
        else
            SortAndRenumber();
    }
    // Called after the sorting, so in sort mode 1 the child already has its index when it is told
    // about its parent.
    child->OnAddedToParent();
    child->UpdatePlacement();
}

// The full repair, for when more than one child may be out of place. The sort is stable, so
// children of one layer keep their relative order.
void CBaseWidget::SortAndRenumber()
{
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const CBaseWidget* a, const CBaseWidget* b) { return a->GetLayer() < b->GetLayer(); });
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SetChildIndex(static_cast<int>(i));
    m_LayerOrdered = true;
    m_NumberedCount = m_Children.size();
}

// Moves a single child without a full sort. The binary searches need all the other children to be
// in layer order already.
void CBaseWidget::MoveToLayerPlace(size_t index)
{
    // The others are in layer order; among those of the child's own layer it keeps its place.
    const int layer = m_Children[index]->GetLayer();
    const size_t others = m_Children.size() - 1;
    // Reads the list as if the moving child were not in it: positions from index on are shifted by
    // one.
    auto layerOfOther = [&](size_t j) { return m_Children[j < index ? j : j + 1]->GetLayer(); };
    // Counts the leading others that satisfy the test, which must be true for a first part of the
    // list and false for the rest.
    auto countOthers = [&](auto before) {
        size_t low = 0;
        size_t high = others;
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (before(layerOfOther(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const size_t lower = countOthers([layer](int l) { return l < layer; });
    const size_t notHigher = countOthers([layer](int l) { return l <= layer; });
    // Any place from lower to notHigher keeps the order, so a child already inside that range
    // stays. If layers 0, 1, 1, 3 become 2, 1, 1, 3, the others are 1, 1, 3, both bounds are 2,
    // and the child moves from index 0 to 2.
    const size_t target = std::clamp(index, lower, notHigher);
    const auto at = [this](size_t i) { return m_Children.begin() + static_cast<std::ptrdiff_t>(i); };
    // A rotation shifts only the entries between the old and the new place by one and keeps their
    // order among themselves.
    if (target < index)
        std::rotate(at(target), at(index), at(index + 1));
    else if (target > index)
        std::rotate(at(index), at(index + 1), at(target + 1));
    m_LayerOrdered = true;
    RenumberChanged(std::min(index, target), std::max(index, target) + 1);
}

// Renumbers the half-open range [from, to), widened to take in a stale tail. Passing the list size
// twice therefore means "only the tail": with five children and three numbered, indices 3 and 4
// are set.
void CBaseWidget::RenumberChanged(size_t from, size_t to)
{
    const size_t count = m_Children.size();
    if (m_NumberedCount < count)
    {
        from = std::min(from, m_NumberedCount);
        to = count;
    }
    for (size_t i = from; i < to; ++i)
        m_Children[i]->SetChildIndex(static_cast<int>(i));
    m_NumberedCount = count;
}

void CBaseWidget::MarkLayerOrderBroken()
{
    m_LayerOrdered = false;
    // A counter beside the flag, because a later sort sets the flag again while AttachChild still
    // has to learn that the order was broken.
    ++m_OrderBreaks;
}

void CBaseWidget::SortChildren()
{
    if (m_LayerOrdered)
        RenumberChanged(m_Children.size(), m_Children.size());
    else
        SortAndRenumber();
}

void CBaseWidget::RecomputeColorForParent()
{
    SetColor(GetColor(), true);
}

// The parent has to be stored first, since the colour computation reads m_Parent to find out what
// to multiply with.
void CBaseWidget::SetParent(CBaseWidget* parent)
{
    m_Parent = parent;
    // The child's transform points straight into the parent's, so this link must be cleared
    // whenever the parent link is, or world transforms would be read through a dead parent.
    m_Transform.parent = parent ? &parent->m_Transform : nullptr;
    RecomputeColorForParent();
}

// Cleans only this widget's side: both lists and the queued requests. The child is compared by
// address and not touched, so its destructor can use this too; the caller clears the child's own
// links.
void CBaseWidget::EraseFromLists(CBaseWidget* child)
{
    const size_t index = FindChild(child);
    if (index < m_Children.size())
        EraseChildAt(index);
    m_PendingAdds.erase(std::remove(m_PendingAdds.begin(), m_PendingAdds.end(), child), m_PendingAdds.end());
    ForgetQueuedOps(child);
}

// A request is dropped if it names the widget in either role. Left in the queue, the address could
// later belong to a different widget.
void CBaseWidget::ForgetQueuedOps(const CBaseWidget* widget)
{
    m_ChildOps.erase(std::remove_if(m_ChildOps.begin(), m_ChildOps.end(),
                                    [widget](const SQueuedOp& op) { return op.widget == widget || op.other == widget; }),
                     m_ChildOps.end());
}

// Unlinks the child without destroying it; it then belongs to whoever asked. A child found in
// neither list is left alone, its parent link included.
void CBaseWidget::RemoveChild(CBaseWidget* child)
{
    if (!child)
        return;
    const size_t index = FindChild(child);
    if (index < m_Children.size())
    {
        EraseChildAt(index);
    }
    else
    {
        auto pending = std::find(m_PendingAdds.begin(), m_PendingAdds.end(), child);
        if (pending == m_PendingAdds.end())
            return;
        m_PendingAdds.erase(pending);
    }
    ForgetQueuedOps(child);
    child->m_Parent = nullptr;
    child->m_Transform.parent = nullptr;
    // Runs after the parent link is cleared, so no parent colour is multiplied in.
    child->RecomputeColorForParent();
}

void CBaseWidget::RemoveAllChildren()
{
    std::vector<CBaseWidget*> kids = m_Children;
    m_Children.clear();
    // An empty list counts as ordered, so the next AttachChild can take its cheapest path.
    m_LayerOrdered = true;
    m_NumberedCount = 0;
    // The links are cut before Destroy. A persistent child then finds no parent to detach from,
    // and nothing in Destroy can reach back into the list just cleared.
    for (CBaseWidget* child : kids)
    {
        ForgetQueuedOps(child);
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        child->RecomputeColorForParent();
        child->Destroy();
    }
}

void CBaseWidget::MoveToParent(CBaseWidget* newParent, bool keepWorld)
{
    if (!newParent)
        return;
    // Without an old parent this is a plain add, and keepWorld has no effect.
    if (!m_Parent)
    {
        newParent->AddChild(this);
        return;
    }
    if (newParent == m_Parent)
        return;
    // Has to be taken before RemoveChild, which cuts the link the world transform is composed
    // through.
    const TVZ::STransform oldWorld = GetWorldTransform();
    CBaseWidget* oldParent = m_Parent;
    oldParent->RemoveChild(this);
    newParent->AddChild(this);
    // AddChild reports a refusal only through its log message, so the parent link is checked
    // instead. Moving a widget under its own descendant ends here.
    if (m_Parent != newParent)
    {
        oldParent->AddChild(this); // the new parent refused it: stay where it was
        return;
    }
    m_Transform.parent = &newParent->m_Transform;
    if (!keepWorld)
        return;
    KeepWorldTransform(oldWorld);
}

// Runs the parent's composition backwards: subtract its position, turn back by its rotation,
// divide by its scale. A parent at (100, 50) with scale 2 and no rotation turns the world position
// (140, 90) into (20, 20).
void CBaseWidget::KeepWorldTransform(const TVZ::STransform& world)
{
    // Solve the composition under the new parent for the old world transform.
    const TVZ::STransform parent = m_Parent->GetWorldTransform();
    float sine = 0.0f;
    float cosine = 1.0f;
    if (parent.rotation != 0.0f)
        TVZ::TableSinCos(parent.rotation, sine, cosine);
    const float dx = world.position.x - parent.position.x;
    const float dy = world.position.y - parent.position.y;
    const float ux = dx * cosine + dy * sine; // turned back by the parent's rotation
    const float uy = dy * cosine - dx * sine;
    TVZ::Vector resolved = m_Transform.position;
    // On an axis where the parent's scale is 0 no local value can reproduce the old one, so that
    // axis keeps its current position and scale.
    if (parent.scale.x != 0.0f)
        resolved.x = ux / parent.scale.x;
    if (parent.scale.y != 0.0f)
        resolved.y = uy / parent.scale.y;
    if (parent.scale.x != 0.0f)
        m_Transform.scale.x = world.scale.x / parent.scale.x;
    if (parent.scale.y != 0.0f)
        m_Transform.scale.y = world.scale.y / parent.scale.y;
    m_Transform.rotation = world.rotation - parent.rotation;
    // The stored degrees follow the drawn angle, wrapped into [0, 360) as SetRotation keeps them.
    float degrees = std::fmod(m_Transform.rotation * 180.0f / 3.1415927f, 360.0f);
    // The remainder has the sign of the angle, so -90 degrees becomes 270.
    if (degrees < 0.0f)
        degrees += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360; that case and a non-finite
    // angle are stored as 0.
    m_Rotation = std::isfinite(degrees) && degrees < 360.0f ? degrees : 0.0f;
    // The placement adds the anchor's offset to the position as set; keep that offset out of it.
    const TVZ::Vector offset = m_Transform.position - m_LocalTransform.position;
    m_Transform.position.x = resolved.x;
    m_Transform.position.y = resolved.y;
    OnPositionChanged();
    OnRotationChanged();
    OnScaleChanged();
    m_LocalTransform = m_Transform;
    // If the widget was set at x = 10 and placed at 110, the offset is 100. A resolved x of 150 is
    // then stored as 50, and the next placement adds the 100 again and arrives at 150.
    m_LocalTransform.position.x = resolved.x - offset.x;
    m_LocalTransform.position.y = resolved.y - offset.y;
    UpdatePlacement();
}

// Depth first: a child is tested, then its whole subtree if recursive, before its next sibling.
// Pending children are searched after the listed ones, so a widget added during a walk can be
// found at once.
CBaseWidget* CBaseWidget::GetChildByTag(int tag, bool recursive) const
{
    auto search = [&](CBaseWidget* child) -> CBaseWidget* {
        if (child->GetTag() == tag)
            return child;
        return recursive ? child->GetChildByTag(tag, true) : nullptr;
    };
    for (CBaseWidget* child : m_Children)
    {
        if (CBaseWidget* found = search(child))
            return found;
    }
    for (CBaseWidget* child : m_PendingAdds)
    {
        if (CBaseWidget* found = search(child))
            return found;
    }
    return nullptr;
}

// Searches in the same order as GetChildByTag; with duplicate names the first match in that order
// wins.
CBaseWidget* CBaseWidget::GetChildByName(const std::string& name, bool recursive) const
{
    auto search = [&](CBaseWidget* child) -> CBaseWidget* {
        if (child->GetName() == name)
            return child;
        return recursive ? child->GetChildByName(name, true) : nullptr;
    };
    for (CBaseWidget* child : m_Children)
    {
        if (CBaseWidget* found = search(child))
            return found;
    }
    for (CBaseWidget* child : m_PendingAdds)
    {
        if (CBaseWidget* found = search(child))
            return found;
    }
    return nullptr;
}

// --- layers and order --------------------------------------------------------------------------

void CBaseWidget::SetLayer(int layer)
{
    m_Layer = layer;
    if (!m_Parent)
        return;
    if (m_Parent->GetSortMode() == 1)
        m_Parent->SortChildrenByLayer(this);
    else
        m_Parent->MarkLayerOrderBroken();
}

// Needs the child's new layer to be set already. With null it sorts only if the order was broken
// and otherwise just numbers the stale tail.
void CBaseWidget::SortChildrenByLayer(CBaseWidget* child)
{
    if (child)
        m_HighestChildLayer = std::max(m_HighestChildLayer, child->GetLayer());
    if (!m_LayerOrdered)
        return SortAndRenumber();
    // Only the child can be out of place: the list was in layer order before its layer changed.
    size_t index = m_Children.size();
    if (child)
    {
        const int hint = child->GetChildIndex();
        // The stored index may be stale, so it is used only if that slot really holds the child;
        // otherwise the list is searched. A pending child is not found and gets its place when it
        // is attached.
        if (hint >= 0 && static_cast<size_t>(hint) < m_Children.size() && m_Children[hint] == child)
            index = static_cast<size_t>(hint);
        else
            index = FindChild(child);
    }
    if (index < m_Children.size())
        MoveToLayerPlace(index);
    else
        RenumberChanged(m_Children.size(), m_Children.size());
}

void CBaseWidget::QueueOp(int op, CBaseWidget* widget, CBaseWidget* other)
{
    m_ChildOps.push_back({op, widget, other});
}

// The front is the end of the list, drawn last and asked first for input. In sort mode 0 the list
// position is changed directly; in sort mode 1 the layer decides and SetLayer does the move.
void CBaseWidget::BringChildToFront(CBaseWidget* child)
{
    if (IsWalking())
        return QueueOp(OP_CHILD_TO_FRONT, child, nullptr);
    if (!child || !Contains(child))
        return;
    if (m_SortMode == 0)
    {
        // Contains also accepts pending children, which have no list position to change; for them
        // nothing happens.
        auto it = std::find(m_Children.begin(), m_Children.end(), child);
        if (it == m_Children.end())
            return;
        m_Children.erase(it);
        m_Children.push_back(child);
        MarkLayerOrderBroken();
    }
    else if (m_SortMode == 1)
    {
        // With a highest layer of 4 the child gets 5, and SetLayer raises the recorded highest
        // layer to 5 in turn.
        child->SetLayer(m_HighestChildLayer + 1);
    }
}

void CBaseWidget::SendChildToBack(CBaseWidget* child)
{
    if (IsWalking())
        return QueueOp(OP_CHILD_TO_BACK, child, nullptr);
    if (!child || !Contains(child))
        return;
    if (m_SortMode == 0)
    {
        auto it = std::find(m_Children.begin(), m_Children.end(), child);
        if (it == m_Children.end())
            return;
        m_Children.erase(it);
        m_Children.insert(m_Children.begin(), child);
        MarkLayerOrderBroken();
    }
    else if (m_SortMode == 1)
    {
        // In sort mode 1 the back is layer 0, and the position follows from the siblings' layers.
        child->SetLayer(0);
    }
}

void CBaseWidget::PlaceChildBelow(CBaseWidget* child, CBaseWidget* other)
{
    if (IsWalking())
        return QueueOp(OP_CHILD_BELOW, child, other);
    if (!child || !other || child == other || !Contains(child) || !Contains(other))
        return;
    if (m_SortMode == 0)
    {
        auto it = std::find(m_Children.begin(), m_Children.end(), child);
        if (it == m_Children.end() || std::find(m_Children.begin(), m_Children.end(), other) == m_Children.end())
            return;
        m_Children.erase(it);
        // Erasing shifts the entries, so other is looked up again. Placing A below C in A, B, C
        // leaves B, C after the erase and then gives B, A, C.
        m_Children.insert(std::find(m_Children.begin(), m_Children.end(), other), child);
        MarkLayerOrderBroken();
    }
    else if (m_SortMode == 1)
    {
        // Moves by whole layers: with other on 5 the child gets 4 and is sorted among everything
        // else on layer 4, not necessarily next to other.
        child->SetLayer(other->GetLayer() - 1);
    }
}

void CBaseWidget::PlaceChildAbove(CBaseWidget* child, CBaseWidget* other)
{
    if (IsWalking())
        return QueueOp(OP_CHILD_ABOVE, child, other);
    if (!child || !other || child == other || !Contains(child) || !Contains(other))
        return;
    if (m_SortMode == 0)
    {
        auto it = std::find(m_Children.begin(), m_Children.end(), child);
        if (it == m_Children.end() || std::find(m_Children.begin(), m_Children.end(), other) == m_Children.end())
            return;
        m_Children.erase(it);
        // The place after other means drawn directly over it: putting A above B in A, B, C gives
        // B, A, C.
        m_Children.insert(std::find(m_Children.begin(), m_Children.end(), other) + 1, child);
        MarkLayerOrderBroken();
    }
    else if (m_SortMode == 1)
    {
        child->SetLayer(other->GetLayer() + 1);
    }
}

// Without a parent the wish is kept in the widget's own queue. ApplyChildOps replays it at a later
// draw, and it is dropped if there is still no parent then.
void CBaseWidget::BringToFront()
{
    if (m_Parent)
        m_Parent->BringChildToFront(this);
    else
        QueueOp(OP_SELF_TO_FRONT, this, nullptr);
}

void CBaseWidget::SendToBack()
{
    if (m_Parent)
        m_Parent->SendChildToBack(this);
    else
        QueueOp(OP_SELF_TO_BACK, this, nullptr);
}

void CBaseWidget::PlaceBelow(CBaseWidget* other)
{
    if (m_Parent)
        m_Parent->PlaceChildBelow(this, other);
    else
        QueueOp(OP_SELF_BELOW, this, other);
}

void CBaseWidget::PlaceAbove(CBaseWidget* other)
{
    if (m_Parent)
        m_Parent->PlaceChildAbove(this, other);
    else
        QueueOp(OP_SELF_ABOVE, this, other);
}

// Replays requests in the order they were made. It must run while this widget is not walking,
// since the calls below would otherwise only queue the requests again; DrawChildren therefore
// calls it before taking its guard.
void CBaseWidget::ApplyChildOps()
{
    std::vector<SQueuedOp> ops;
    // Taking the queue away first lets requests made during the replay collect in a fresh one
    // without disturbing the loop.
    ops.swap(m_ChildOps);
    for (const SQueuedOp& op : ops)
    {
        // Queued pointers are compared before use: a widget may have left since it was queued.
        switch (op.op)
        {
        case OP_CHILD_TO_FRONT:
            if (Contains(op.widget))
                BringChildToFront(op.widget);
            break;
        case OP_CHILD_TO_BACK:
            if (Contains(op.widget))
                SendChildToBack(op.widget);
            break;
        case OP_CHILD_BELOW:
            if (Contains(op.widget) && Contains(op.other))
                PlaceChildBelow(op.widget, op.other);
            break;
        case OP_CHILD_ABOVE:
            if (Contains(op.widget) && Contains(op.other))
                PlaceChildAbove(op.widget, op.other);
            break;
        // A child is usually drawn from inside its parent's walk. The parent then queues this
        // request itself and carries it out at its own next draw.
        case OP_SELF_TO_FRONT:
            if (m_Parent)
                m_Parent->BringChildToFront(this);
            break;
        case OP_SELF_TO_BACK:
            if (m_Parent)
                m_Parent->SendChildToBack(this);
            break;
        case OP_SELF_BELOW:
            // The sibling was named before there was a parent, so its address is first looked up
            // in the current parent's lists.
            if (m_Parent && m_Parent->Contains(op.other))
                m_Parent->PlaceChildBelow(this, op.other);
            break;
        case OP_SELF_ABOVE:
            if (m_Parent && m_Parent->Contains(op.other))
                m_Parent->PlaceChildAbove(this, op.other);
            break;
        default:
            break;
        }
    }
}

// --- state -------------------------------------------------------------------------------------

void CBaseWidget::SetDisabled(bool disabled)
{
    m_Disabled = disabled;
    OnDisabledChanged();
}

// The parent's lists have to be cleaned while m_Parent is still known; the colour comes last, when
// there is no parent left to tint it.
void CBaseWidget::Detach()
{
    if (!m_Parent)
        return;
    m_Parent->EraseFromLists(this);
    m_Parent = nullptr;
    m_Transform.parent = nullptr;
    RecomputeColorForParent();
}

// A widget that is not persistent stays in its parent's list with the destroyed mark, which makes
// the walks skip it, so it can be destroyed in the middle of one.
void CBaseWidget::Destroy()
{
    if (IsPersistent())
        Detach(); // kept for the next parent; it must not stay listed in the old one
    else
        SetDestroyed(true);
    CWidgetRegistry::GetInstance().MarkForDeletion(this);
}

// Brings the lists up to date in three steps: attach pending children, drop destroyed ones, then
// do the same in each child. A frozen widget skips all of it, its subtree included.
void CBaseWidget::UpdateChildList()
{
    if (IsChildListFrozen())
        return;
    while (!m_PendingAdds.empty())
    {
        CBaseWidget* child = m_PendingAdds.front();
        // Taken off the queue before attaching, because the hooks called by AttachChild may add
        // further children; the loop runs until those are in too.
        m_PendingAdds.pop_front();
        if (child->m_Parent == this)
            AttachChild(child);
    }
    if (std::any_of(m_Children.begin(), m_Children.end(), [](const CBaseWidget* c) { return c->IsDestroyed(); }))
    {
        std::vector<CBaseWidget*> kept;
        kept.reserve(m_Children.size());
        for (CBaseWidget* child : m_Children)
        {
            // If child 2 of five numbered ones is destroyed, two have been kept so far and the
            // count becomes 2. Later dropped children do not change it again. Dropping keeps the
            // layer order, so no sort is needed.
            if (kept.size() < m_NumberedCount && child->IsDestroyed())
                m_NumberedCount = kept.size(); // the indices after the first dropped child are stale
            if (!child->IsDestroyed())
            {
                kept.push_back(child);
                continue;
            }
            ForgetQueuedOps(child);
            child->m_Parent = nullptr; // the purge deletes it; it must not reach back here
            child->m_Transform.parent = nullptr;
        }
        m_Children.swap(kept);
    }
    // A copy, since hooks run from a child's update may change this list; the parent check then
    // skips children that have left.
    std::vector<CBaseWidget*> kids = m_Children;
    for (size_t i = kids.size(); i-- > 0;)
    {
        CBaseWidget* child = kids[i];
        if (child->m_Parent == this && !child->IsChildListFrozen() && !child->IsDestroyed())
            child->UpdateChildList();
    }
}

// --- walks -------------------------------------------------------------------------------------

ReturnCodes CBaseWidget::Update(float dt)
{
    if (!GetUpdatable())
        return RC_IGNORED;
    if (m_Children.empty())
        return RC_CONTINUE;
    WalkGuard guard(m_Walking);
    const std::vector<CBaseWidget*> kids = SnapshotChildren();
    ReturnCodes last = RC_CONTINUE;
    // Runs from the end of the list, so the widget drawn on top is updated first and can stop the
    // ones beneath it.
    for (size_t i = kids.size(); i-- > 0;)
    {
        CBaseWidget* child = kids[i];
        // An earlier sibling may have removed or destroyed this child after the copy was made.
        if (child->m_Parent != this || child->IsDestroyed())
            continue;
        ReturnCodes r = child->Update(dt);
        if (child->IsDestroyed())
            continue; // a widget that destroyed itself has no say
        last = r;
        if (StopsWalk(r))
            break;
    }
    return last;
}

ReturnCodes CBaseWidget::DrawChildren()
{
    // Must come before the guard below, while reordering is still allowed.
    if (!m_ChildOps.empty())
        ApplyChildOps();
    if (!IsRenderable() || !IsVisible())
        return RC_IGNORED;
    // A fully transparent widget hides its whole subtree but lets the parent go on with the
    // siblings.
    if (m_Color.GetA() == 0)
        return RC_CONTINUE;
    if (GetDebug())
        DrawOutline();
    // The widget itself comes first, its children over it in list order, and the debug drawing on
    // top of them.
    Draw();
    if (!m_Children.empty())
    {
        WalkGuard guard(m_Walking);
        const std::vector<CBaseWidget*> kids = SnapshotChildren();
        for (CBaseWidget* child : kids)
        {
            if (child->m_Parent != this || child->IsDestroyed())
                continue;
            // Hidden children are skipped here, so their RC_IGNORED does not enter the stop test.
            // Their queued requests also wait until they are drawn again.
            if (!child->IsRenderable() || !child->IsVisible() || child->GetColor().GetA() == 0)
                continue;
            ReturnCodes r = child->DrawChildren();
            if (StopsWalk(r))
                return r;
        }
    }
    DrawDebug();
    return RC_CONTINUE;
}

void CBaseWidget::DrawOutline()
{
    TVZ::CRender* render = GetWidgetRender();
    if (!render)
        return;
    const TVZ::Color color(0xB4, 0xFF, 0xFF, 0xFF);
    // The corners run around the rectangle, and the modulo joins the last one to the first.
    for (int i = 0; i < 4; ++i)
        render->DrawLine(m_Corners[i], m_Corners[(i + 1) % 4], 3.0f, color);
}

// The parent and destroyed checks are repeated for each child because the walk uses a copy that an
// earlier child's handler may have outdated.
bool CBaseWidget::TakesTouch(const CBaseWidget* child) const
{
    return child->m_Parent == this && !child->IsDestroyed() && child->GetCatchTouch() && !child->IsDisabled();
}

bool CBaseWidget::TakesKeys(const CBaseWidget* child) const
{
    return child->m_Parent == this && !child->IsDestroyed() && child->GetCatchKeys() && !child->IsDisabled();
}

// Offers an event to the children, topmost first, until one stops it. The stopped flag tells the
// handler not to act on the event itself; otherwise the code of the last child asked is returned,
// or RC_CONTINUE if none was.
template <class Call>
ReturnCodes CBaseWidget::WalkInput(bool keys, bool& stopped, Call call)
{
    stopped = false;
    ReturnCodes last = RC_CONTINUE;
    if (m_Children.empty())
        return last;
    WalkGuard guard(m_Walking);
    const std::vector<CBaseWidget*> kids = SnapshotChildren();
    for (size_t i = kids.size(); i-- > 0;)
    {
        CBaseWidget* child = kids[i];
        if (keys ? !TakesKeys(child) : !TakesTouch(child))
            continue;
        last = call(child);
        if (StopsWalk(last))
        {
            stopped = true;
            break;
        }
    }
    return last;
}

void CBaseWidget::SetListener(Listener listener)
{
    // An empty listener clears the pointer, so CallListener answers RC_CONTINUE and does not call
    // an empty function.
    if (listener)
        m_Listener = std::make_shared<const Listener>(std::move(listener));
    else
        m_Listener.reset();
}

// Answers RC_CONSUMED to each event that reaches this widget. Move and release events arrive with
// the pointer outside it as well.
void CBaseWidget::SetBaseEventListener()
{
    SetListener([](CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData) { return RC_CONSUMED; });
}

ReturnCodes CBaseWidget::CallListener(CBaseWidget_EventType type, const CBaseWidget_EventData& data)
{
    // Held for the call: the listener may replace itself.
    std::shared_ptr<const Listener> listener = m_Listener;
    if (!listener)
        return RC_CONTINUE;
    return (*listener)(this, type, data);
}

// The children are asked first, and this widget reacts only if none of them stopped the event.
// Hover is tracked only with a listener set; the wheel handler depends on it.
ReturnCodes CBaseWidget::OnMouseMove(const TVZ::Vector& position)
{
    if (!GetCatchTouch())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(false, stopped, [&](CBaseWidget* c) { return c->OnMouseMove(position); });
    if (stopped || !HasListener())
        return r;
    CBaseWidget_EventData data;
    data.position = position;
    SDispatcherEvent event;
    event.sender = this;
    event.position = position;
    if (HitTest(position))
    {
        r = CallListener(BW_MOVE_INSIDE, data);
        if (m_Hovered)
            return r;
        // Set before the listener's answer is examined, so an answer other than RC_CONTINUE skips
        // BW_ENTER and the dispatcher event for this entry as a whole, not just for one move.
        m_Hovered = true;
        if (r != RC_CONTINUE)
            return r;
        r = CallListener(BW_ENTER, data);
        event.id = 5;
        DispatchEvent(event);
        return r;
    }
    r = CallListener(BW_MOVE_OUTSIDE, data);
    if (!m_Hovered)
        return r;
    // The same order as on entering: the state changes first, and the answer to BW_MOVE_OUTSIDE
    // decides whether BW_LEAVE is sent.
    m_Hovered = false;
    if (r != RC_CONTINUE)
        return r;
    r = CallListener(BW_LEAVE, data);
    event.id = 6;
    DispatchEvent(event);
    return r;
}

ReturnCodes CBaseWidget::OnMouseDown(const TVZ::Vector& position, int button)
{
    if (!GetCatchTouch())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(false, stopped, [&](CBaseWidget* c) { return c->OnMouseDown(position, button); });
    if (stopped || !HasListener())
        return r;
    if (!HitTest(position))
        return r;
    // Set before the call, so the listener already sees the widget as pressed.
    m_Pressed = true;
    CBaseWidget_EventData data;
    data.position = position;
    data.button = button;
    return CallListener(BW_MOUSE_DOWN, data);
}

ReturnCodes CBaseWidget::OnMouseUp(const TVZ::Vector& position, int button)
{
    if (!GetCatchTouch())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(false, stopped, [&](CBaseWidget* c) { return c->OnMouseUp(position, button); });
    if (stopped || !HasListener())
        return r;
    CBaseWidget_EventData data;
    data.position = position;
    data.button = button;
    // A release is reported even outside the widget, under its own event type, so that a press
    // begun inside can be ended. The pressed mark is cleared after the call and is still visible
    // to the listener.
    r = CallListener(HitTest(position) ? BW_MOUSE_UP : BW_UP_OUTSIDE, data);
    m_Pressed = false;
    return r;
}

ReturnCodes CBaseWidget::OnMouseWheel(int wheel)
{
    if (!GetCatchTouch())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(false, stopped, [&](CBaseWidget* c) { return c->OnMouseWheel(wheel); });
    // The wheel event carries no position, so the hover state from the last mouse move decides
    // whether this widget is meant.
    if (stopped || !HasListener() || !m_Hovered)
        return r;
    CBaseWidget_EventData data;
    data.wheel = wheel;
    return CallListener(BW_WHEEL, data);
}

// Keys have no position either: any widget that catches keys gets them if its children did not
// stop them.
ReturnCodes CBaseWidget::OnKeyDown(int key)
{
    if (!GetCatchKeys())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(true, stopped, [&](CBaseWidget* c) { return c->OnKeyDown(key); });
    if (stopped || !HasListener())
        return r;
    CBaseWidget_EventData data;
    data.key = key;
    return CallListener(BW_KEY_DOWN, data);
}

ReturnCodes CBaseWidget::OnKeyUp(int key)
{
    if (!GetCatchKeys())
        return RC_IGNORED;
    bool stopped = false;
    ReturnCodes r = WalkInput(true, stopped, [&](CBaseWidget* c) { return c->OnKeyUp(key); });
    if (stopped || !HasListener())
        return r;
    CBaseWidget_EventData data;
    data.key = key;
    return CallListener(BW_KEY_UP, data);
}

void CBaseWidget::OnFocusChange(int changeType)
{
    // Goes to every listed child, disabled ones included. The size is read again each time, as the
    // list may change in a handler.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->OnFocusChange(changeType);
}

// --- geometry ----------------------------------------------------------------------------------

void CBaseWidget::SetPosition(const TVZ::Vector& position)
{
    // m_LocalTransform keeps the position as set, while m_Transform receives the placed one. With
    // a parent, UpdatePlacement calls the position hook after resolving, so it is called here only
    // without one.
    m_Transform.position = position;
    m_LocalTransform = m_Transform;
    if (!m_Parent)
        OnPositionChanged();
    UpdatePlacement();
}

void CBaseWidget::SetPositionF(float x, float y, float z)
{
    TVZ::Vector position(x, y);
    position.z = z;
    SetPosition(position);
}

void CBaseWidget::SetPositionX(float x)
{
    m_Transform.position.x = x;
    // Only x is copied. The y in m_Transform may already contain the anchor's offset, and copying
    // it back would add that offset again at the next placement.
    m_LocalTransform.position.x = x;
    if (!m_Parent)
        OnPositionChanged();
    UpdatePlacement();
}

void CBaseWidget::SetPositionY(float y)
{
    m_Transform.position.y = y;
    m_LocalTransform.position.y = y;
    if (!m_Parent)
        OnPositionChanged();
    UpdatePlacement();
}

void CBaseWidget::SetSize(const TVZ::Vector& size)
{
    m_Size = size;
    // The pivot is derived from the size, so it must be refreshed before the transforms are passed
    // on.
    m_Transform.pivot = GetHotSpotOffset(m_HotSpot);
    UpdateTransform();
    OnSizeChanged();
    // Children are anchored to the content size, so they may have to move as well.
    UpdatePlacement();
}

void CBaseWidget::SetScale(const TVZ::Vector& scale)
{
    m_Transform.scale = scale;
    OnScaleChanged();
    UpdateTransform();
}

void CBaseWidget::SetScaleF(float x, float y, float z)
{
    TVZ::Vector scale(x, y);
    scale.z = z;
    SetScale(scale);
}

void CBaseWidget::SetScaleX(float x)
{
    TVZ::Vector scale = m_Transform.scale;
    scale.x = x;
    SetScale(scale);
}

void CBaseWidget::SetScaleY(float y)
{
    TVZ::Vector scale = m_Transform.scale;
    scale.y = y;
    SetScale(scale);
}

void CBaseWidget::SetScaleOne(float scale)
{
    SetScaleF(scale, scale, scale);
}

void CBaseWidget::SetRotation(float degrees)
{
    if (!std::isfinite(degrees))
        degrees = 0.0f;
    // Corrects by one turn: 450 becomes 90, and -90 becomes 270.
    if (degrees >= 360.0f)
        degrees -= 360.0f;
    else if (degrees < 0.0f)
        degrees += 360.0f;
    m_Rotation = degrees;
    m_Transform.rotation = degrees * 3.1415927f / 180.0f;
    // Done before the hook so that it sees the turned corners; UpdateTransform then carries the
    // rotation to the children.
    UpdateCorners();
    OnRotationChanged();
    UpdateTransform();
}

void CBaseWidget::SetHotSpot(int hotSpot, const TVZ::Vector& custom)
{
    m_HotSpot = hotSpot;
    // Has to be stored before the pivot is computed, since GetHotSpotOffset returns it for
    // HS_CUSTOM.
    m_CustomHotSpot = custom;
    m_Transform.pivot = GetHotSpotOffset(hotSpot);
    UpdateTransform();
    OnHotSpotChanged();
}

// Measured from the upper left corner in unscaled size: HS_MR on a 200 x 100 widget is (200, 50).
TVZ::Vector CBaseWidget::GetHotSpotOffset(int hotSpot) const
{
    const TVZ::Vector size = GetSize();
    const float w = size.x;
    const float h = size.y;
    switch (hotSpot)
    {
    case HS_UL: return TVZ::Vector(0.0f, 0.0f);
    case HS_MU: return TVZ::Vector(w / 2, 0.0f);
    case HS_UR: return TVZ::Vector(w, 0.0f);
    case HS_ML: return TVZ::Vector(0.0f, h / 2);
    case HS_MID: return TVZ::Vector(w / 2, h / 2);
    case HS_MR: return TVZ::Vector(w, h / 2);
    case HS_DL: return TVZ::Vector(0.0f, h);
    case HS_MD: return TVZ::Vector(w / 2, h);
    case HS_DR: return TVZ::Vector(w, h);
    case HS_CUSTOM: return m_CustomHotSpot;
    default: return TVZ::Vector();
    }
}

TVZ::STransform CBaseWidget::GetWorldTransform() const
{
    TVZ::STransform world = m_Transform.GetWorldTransform();
    // The values already include all parents; a link left in place would apply them a second time
    // when composed again.
    world.parent = nullptr;
    return world;
}

// Turns the position as set into one relative to the parent's hot spot. Needs a parent; callers
// check for it.
void CBaseWidget::ResolvePosition()
{
    TVZ::Vector content = m_Parent->GetContentSize();
    float w = content.x;
    float h = content.y;
    // A parent without any content size, such as a plain grouping widget, is treated as being as
    // large as the screen.
    if (w == 0.0f && h == 0.0f)
    {
        const TVZ::Vector screen = GetWidgetScreenSize();
        w = screen.x;
        h = screen.y;
    }
    const TVZ::Vector anchor = AnchorOffset(m_Anchor, w, h);
    float x = m_LocalTransform.position.x + anchor.x;
    float y = m_LocalTransform.position.y + anchor.y;
    // The sum so far is measured from the parent's centre, and this moves it to the hot spot. In a
    // 200 x 100 parent with HS_UL, the middle anchor and a set position of (10, 0) give (110, 50);
    // with HS_MID it stays (10, 0).
    switch (m_Parent->m_HotSpot)
    {
    case HS_UL: x += w / 2; y += h / 2; break;
    case HS_MU: y += h / 2; break;
    case HS_UR: x -= w / 2; y += h / 2; break;
    case HS_ML: x += w / 2; break;
    case HS_MID: break;
    case HS_MR: x -= w / 2; break;
    case HS_DL: x += w / 2; y -= h / 2; break;
    case HS_MD: y -= h / 2; break;
    case HS_DR: x -= w / 2; y -= h / 2; break;
    case HS_CUSTOM:
        x += w / 2 - m_Parent->m_CustomHotSpot.x;
        y += h / 2 - m_Parent->m_CustomHotSpot.y;
        break;
    default: break;
    }
    m_Transform.position.x = x;
    m_Transform.position.y = y;
}

// Works from parent to child, because a child's place depends on the finished place of its parent.
// A layout lock stops it here for the whole subtree.
void CBaseWidget::UpdatePlacement()
{
    if (IsLayoutLocked())
        return;
    UpdateTransform();
    if (m_Parent)
    {
        ResolvePosition();
        OnPositionChanged();
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->UpdatePlacement();
    // UpdateTransform computed the corners before ResolvePosition moved the widget, so they are
    // computed again.
    if (m_Parent)
        UpdateCorners();
}

void CBaseWidget::UpdateTransform()
{
    if (IsLayoutLocked())
        return;
    if (m_Parent)
        m_ParentWorld = m_Parent->GetWorldTransform();
    auto refresh = [this](CBaseWidget* child) {
        child->OnTransformChanged();
        child->UpdateTransform();
        // A child with a locked layout returns early from UpdateTransform, so its corners are
        // refreshed from here.
        if (!IsGeometryLocked())
            child->UpdateCorners();
    };
    for (size_t i = 0; i < m_Children.size(); ++i)
        refresh(m_Children[i]);
    // Pending children already hang on this transform and would otherwise be attached with
    // outdated corners.
    for (size_t i = 0; i < m_PendingAdds.size(); ++i)
        refresh(m_PendingAdds[i]);
    if (!IsGeometryLocked())
        UpdateCorners();
}

void CBaseWidget::UpdateCorners()
{
    if (IsGeometryLocked())
        return;
    m_Affine.SetFromTransform(GetWorldTransform());
    const TVZ::Vector size = GetSize();
    const TVZ::Vector local[4] = {TVZ::Vector(0.0f, 0.0f), TVZ::Vector(size.x, 0.0f), TVZ::Vector(0.0f, size.y),
                                  TVZ::Vector(size.x, size.y)};
    for (int i = 0; i < 4; ++i)
        m_Quad[i] = m_Affine.TransformPoint(local[i]);
    // m_Quad is row by row, m_Corners runs around the edge. Without the swap of the last two
    // points the outline and the hit polygon would cross themselves.
    m_Corners = {m_Quad[0], m_Quad[1], m_Quad[3], m_Quad[2]};
}

bool CBaseWidget::WorldToLocal(const TVZ::Vector& point, TVZ::Vector& local)
{
    m_InverseWorld.SetFromTransform(m_Transform.GetWorldTransform());
    // A scale of 0 leaves no inverse. The far-off point makes sure that callers ignoring the
    // result do not take it for a point inside the widget.
    if (!m_InverseWorld.Invert())
    {
        local = TVZ::Vector(-1e30f, -1e30f);
        return false;
    }
    local = m_InverseWorld.TransformPoint(point);
    local.z = 0.0f;
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
    {
        local = TVZ::Vector(-1e30f, -1e30f);
        return false;
    }
    return true;
}

TVZ::Vector CBaseWidget::WorldToLocal(const TVZ::Vector& point)
{
    TVZ::Vector local;
    WorldToLocal(point, local);
    return local;
}

bool CBaseWidget::HitTest(const TVZ::Vector& point)
{
    // A quad without area (size or scale 0) is never hit, also on its collapsed edge.
    double area = 0.0;
    // The shoelace sum gives twice the signed area: 400 for a 10 x 20 rectangle. Doubles keep
    // small quads at large coordinates from vanishing.
    for (int i = 0; i < 4; ++i)
    {
        const TVZ::Vector& a = m_Corners[i];
        const TVZ::Vector& b = m_Corners[(i + 1) % 4];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // Written as a negation so that a NaN area is rejected too.
    if (!(std::fabs(area) > 1e-9))
        return false;
    return TVZ::IsPointInPolygon(point, std::vector<TVZ::Vector>(m_Corners.begin(), m_Corners.end()));
}

void CBaseWidget::OnRenderChange(int changeType)
{
    // The children are told even if this widget's layout is locked. They are placed again below,
    // once this widget has its new position.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->OnRenderChange(changeType);
    if (IsLayoutLocked())
        return;
    UpdateTransform();
    if (m_Parent)
    {
        ResolvePosition();
        OnPositionChanged();
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->UpdatePlacement();
    if (m_Parent)
        UpdateCorners();
}

// --- colour ------------------------------------------------------------------------------------

void CBaseWidget::SetColor(const TVZ::Color& color, bool cascade)
{
    if (cascade)
    {
        // With cascade the colour is the widget's own and the parent is multiplied in. Without it
        // the colour is already final, and the own colour stays as it was.
        m_OwnColor = color;
        TVZ::Color result = color;
        if (m_Parent)
        {
            const TVZ::Color& p = m_Parent->GetColor();
            if (m_Parent->GetCascadeColorChange() && !GetIgnoreCascadeColor())
            {
                result.SetR(MultiplyChannel(p.GetR(), color.GetR()));
                result.SetG(MultiplyChannel(p.GetG(), color.GetG()));
                result.SetB(MultiplyChannel(p.GetB(), color.GetB()));
            }
            // Opacity has its own switch: a widget that ignores the parent's colour still fades
            // with it.
            if (m_Parent->GetCascadeOpacity())
                result.SetA(MultiplyChannel(p.GetA(), color.GetA()));
        }
        m_Color = result;
    }
    else
    {
        m_Color = color;
    }
    OnColorChanged();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseWidget* child = m_Children[i];
        // Starts from the child's own colour, so repeated changes do not pile up. With a drawn
        // alpha of 128 here, a child's own 200 is drawn as 100 each time.
        TVZ::Color c = child->GetOwnColor();
        if (GetCascadeOpacity())
            c.SetA(MultiplyChannel(m_Color.GetA(), c.GetA()));
        if (GetCascadeColorChange() && !child->GetIgnoreCascadeColor())
        {
            c.SetR(MultiplyChannel(m_Color.GetR(), c.GetR()));
            c.SetG(MultiplyChannel(m_Color.GetG(), c.GetG()));
            c.SetB(MultiplyChannel(m_Color.GetB(), c.GetB()));
        }
        // Passed as final. With cascade the product would replace the child's own colour and be
        // multiplied again.
        child->SetColor(c, false);
    }
}

void CBaseWidget::SetOpacity(float alpha)
{
    // Alpha is on the 0 to 255 scale and loses its fraction: 127.9 becomes 127, and 0.5 becomes 0.
    const unsigned a = ClampToByte(alpha);
    m_OwnColor.SetA(a);
    m_Color.SetA(a);
    SetColor(m_Color, false);
}

void CBaseWidget::SetBlendMode(int mode)
{
    m_BlendMode = mode;
    OnBlendChanged();
}

TVZ::Color CBaseWidget::ParseWideHexColor(const std::wstring& text)
{
    unsigned channels[4] = {255, 255, 255, 255};
    // Two digits per channel, and channels without text stay at 255: "FF8000" gives 255, 128, 0,
    // 255. A lone last digit counts as its plain value, so "F" is 15.
    for (size_t i = 0; i < 4 && 2 * i < text.size(); ++i)
    {
        unsigned value = 0;
        for (size_t k = 2 * i; k < 2 * i + 2 && k < text.size(); ++k)
        {
            const wchar_t ch = text[k];
            unsigned digit;
            if (ch >= L'0' && ch <= L'9')
                digit = static_cast<unsigned>(ch - L'0');
            else if (ch >= L'a' && ch <= L'f')
                digit = static_cast<unsigned>(ch - L'a' + 10);
            else if (ch >= L'A' && ch <= L'F')
                digit = static_cast<unsigned>(ch - L'A' + 10);
            else
                break; // the pair is read up to its first non-digit
            value = value * 16 + digit;
        }
        // The break leaves only the inner loop, so later pairs are still read. "1G" yields 1 and
        // "G1" yields 0.
        channels[i] = value;
    }
    return TVZ::Color(channels[0], channels[1], channels[2], channels[3]);
}

// --- layouts -----------------------------------------------------------------------------------

void CBaseWidget::LoadFromXml(const pugi::xml_node&) {}

// Called by AttachChild when the child is at the end of the list but not yet sorted, numbered or
// placed.
void CBaseWidget::OnChildAdded(CBaseWidget*) {}

void CBaseWidget::LoadFromFile(const std::string& path)
{
    CLayoutLoader::LoadFile(*this, path);
}

void CBaseWidget::ApplyXml(const pugi::xml_node& element)
{
    CLayoutLoader::Apply(*this, element);
}
} // namespace TVZ::tarvel::ui
