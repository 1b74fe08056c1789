/*
 * Keeps a row of HUD slot widgets in step with the item counts it is told about. Init binds the
 * widgets and measures the first place and the spacing; it has to run before items are added,
 * because a slot is used only when bound. AddItem and TakeItem find a slot by its id, work out the
 * new count from the counter's text, and start fades and slides through Animate. A slot goes from
 * free to in use to leaving, and a callback at the end of its fade makes it free again.
 */
#include "play/GameInventoryManager.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveToAction.h"
#include "level/DataLimits.h"
#include "level/GameServices.h"
#include "play/CraftRecipes.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <charconv>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

void CGameInventoryManager::Init()
{
    const int count = CCraftRecipes::ReadInventoryCount(CCraftRecipes::FILE);
    // The list keeps this size until the next Init, which is why the animation callbacks can hold
    // references to its slots.
    m_Slots.assign(static_cast<size_t>(count), SInventoryItem());
    m_Base = m_Spacing = TVZ::Vector();
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    for (int i = 0; i < count; ++i)
    {
        SInventoryItem& slot = m_Slots[static_cast<size_t>(i)];
        CBaseWidget* widget = scene ? scene->GetLayout().FindPart(TAG_FIRST_SLOT + i) : nullptr;
        if (!widget)
        {
            TVZ::PrintError("%s has no inventory slot %d (tag %d)", CSceneDuskhollow::LAYOUT, i, TAG_FIRST_SLOT + i);
            // The entry stays in the list unbound and AddItem passes over it, so the slots after
            // it keep their indexes and tags.
            continue;
        }
        slot.slot.Reset(widget);
        slot.icon.Reset(dynamic_cast<ui::CImageWidget*>(widget->GetChildByTag(TAG_ICON, false)));
        slot.counter.Reset(dynamic_cast<ui::CTextWidget*>(widget->GetChildByTag(TAG_COUNTER, false)));
        widget->SetVisible(false);
    }
    if (!m_Slots.empty() && m_Slots[0].slot)
        m_Base = m_Slots[0].slot->GetPosition();
    // With slot 0 at x 100 and slot 1 at x 160 the spacing is 60. With a single slot it stays
    // zero.
    if (m_Slots.size() > 1 && m_Slots[1].slot)
        m_Spacing = m_Slots[1].slot->GetPosition() - m_Base;
}

void CGameInventoryManager::LayoutSlots()
{
    int k = 0;
    for (SInventoryItem& slot : m_Slots)
    {
        if (!slot.InUse())
            continue;
        // k counts just the slots in use, so a free slot in the list leaves no hole in the row:
        // with base x 100 and spacing 60, the third slot in use goes to x 220.
        const TVZ::Vector place = PlaceOf(k++);
        CBaseWidget* widget = slot.slot.Get();
        if (!widget || widget->GetPosition().x == place.x)
            continue;
        helpers::CActionQueue* queue = Animate(slot);
        queue->AddAction(new helpers::CMoveToAction(SLIDE_TIME, widget, place, helpers::EasingType_SineIn, -1.0f));
        Guarded(queue, [&slot, queue] {
            // Another animation may have taken the slot over by now; the end of this one must not
            // clear the reference to it.
            if (slot.animation.Get() == queue)
                slot.animation.Reset(nullptr);
        });
    }
}

void CGameInventoryManager::AddItem(const std::string& id, int amount)
{
    LayoutSlots();
    if (SInventoryItem* held = FindInUse(id))
    {
        // The total is built on the number in the counter's text, the one place where the count is
        // kept.
        ShowCount(*held, SaturatedAdd(ReadCount(*held), amount));
        CGameServices::PlaySound("game_inventory_increase");
        return;
    }
    // Taken before the new slot is marked as in use, so the count is also the new slot's index in
    // the row: with two items held it gets PlaceOf(2), the third place.
    const int inUse = CountInUse();
    SInventoryItem* slot = nullptr;
    for (SInventoryItem& candidate : m_Slots)
    {
        // A leaving slot keeps free at false until its fade ends, so its widget is not given to a
        // new item while it still fades.
        if (candidate.free && !candidate.leaving && candidate.slot)
        {
            slot = &candidate;
            break;
        }
    }
    if (!slot)
    {
        if (m_Slots.empty())
            TVZ::PrintError("The inventory bar has no slots: the item \"%s\" is held but not shown", id.c_str());
        else
            TVZ::PrintError("The inventory bar is full: the item \"%s\" is held but not shown", id.c_str());
        return;
    }
    CBaseWidget* widget = slot->slot.Get();
    if (ui::CImageWidget* icon = slot->icon.Get())
        icon->SetTexture(CCraftRecipes::IconPath(id));
    if (ui::CTextWidget* counter = slot->counter.Get())
    {
        counter->SetText(IntToWString(amount));
        counter->SetVisible(true);
    }
    widget->SetVisible(true);
    widget->SetOpacity(0.0f);
    slot->free = false;
    slot->leaving = false;
    slot->id = id;
    const TVZ::Vector place = PlaceOf(inUse);
    // The slot starts one slot width to the right of its place, fully transparent, and the two
    // actions below bring it in.
    widget->SetPosition(place + TVZ::Vector(SlotWidth(*slot), 0.0f, 0.0f));
    helpers::CActionQueue* queue = Animate(*slot);
    queue->AddAction(new helpers::CAlphaToAction(SLIDE_TIME, widget, 255.0f, helpers::EasingType_SineIn, 0.0f));
    queue->AddAction(new helpers::CMoveToAction(SLIDE_TIME, widget, place, helpers::EasingType_SineIn, -1.0f));
    CGameServices::PlaySound("game_inventory_new");
}

void CGameInventoryManager::TakeItem(const std::string& id, int amount)
{
    SInventoryItem* slot = FindInUse(id);
    if (!slot)
    {
        TVZ::PrintError("Error - no item with id: %s in invetory. Cannot remove it!", id.c_str());
        return;
    }
    // The amount is widened before the sign changes, because the lowest int has no positive
    // counterpart in an int.
    const int count = SaturatedAdd(ReadCount(*slot), -static_cast<long long>(amount));
    ShowCount(*slot, count);
    if (count > 0)
        return;
    CBaseWidget* widget = slot->slot.Get();
    if (ui::CTextWidget* counter = slot->counter.Get())
        counter->SetVisible(false);
    // InUse is false from here on: FindInUse and LayoutSlots pass over this slot, and the same
    // item arriving during the fade takes another one.
    slot->leaving = true;
    const float width = SlotWidth(*slot);
    // Read before this slot starts to move; the slots to the right of this x are the ones that
    // close the gap.
    const float from = widget ? widget->GetPosition().x : 0.0f;
    helpers::CActionQueue* queue = Animate(*slot);
    if (widget)
    {
        queue->AddAction(new helpers::CAlphaToAction(SLIDE_TIME, widget, 0.0f, helpers::EasingType_SineIn, 0.0f));
        queue->AddAction(new helpers::CMoveByAction(SLIDE_TIME, widget, TVZ::Vector(width, 0.0f, 0.0f),
                                                    helpers::EasingType_SineIn, -1.0f));
    }
    // The slot is found again by its widget: the list itself lives as long as the bar.
    Guarded(queue, [this, widget] {
        for (SInventoryItem& each : m_Slots)
        {
            if (each.slot.Get() != widget || !each.leaving)
                continue;
            each.free = true;
            each.leaving = false;
            // The queue has done its work, so a later Animate must not find it here and stop it.
            each.animation.Reset(nullptr);
        }
        // The moves that close the gap are relative; this pass works out each place from the base
        // again and corrects a slot that ended elsewhere.
        LayoutSlots();
    });
    for (SInventoryItem& other : m_Slots)
    {
        CBaseWidget* otherWidget = other.slot.Get();
        if (&other == slot || !other.InUse() || !otherWidget || otherWidget->GetPosition().x <= from)
            continue;
        // With spacing 60 and the leaving slot at x 160, the slot at 220 moves to 160 and the one
        // at 280 to 220. Animate ends an earlier slide first, so the relative move does not start
        // from halfway.
        helpers::CActionQueue* move = Animate(other);
        move->AddAction(new helpers::CMoveByAction(SLIDE_TIME, otherWidget, TVZ::Vector(-m_Spacing.x, -m_Spacing.y, 0.0f),
                                                   helpers::EasingType_SineIn, -1.0f));
        Guarded(move, [&other, move] {
            if (other.animation.Get() == move)
                other.animation.Reset(nullptr);
        });
    }
}

int CGameInventoryManager::GetShownCount(const std::string& id) const
{
    const SInventoryItem* slot = FindInUse(id);
    return slot ? ReadCount(*slot) : 0;
}

CGameInventoryManager::SInventoryItem* CGameInventoryManager::FindInUse(const std::string& id)
{
    SInventoryItem* found = nullptr;
    for (SInventoryItem& slot : m_Slots)
    {
        if (slot.InUse() && slot.id == id)
            found = &slot;
    }
    return found;
}

const CGameInventoryManager::SInventoryItem* CGameInventoryManager::FindInUse(const std::string& id) const
{
    // The other overload only searches, so casting const away here changes nothing in the bar.
    return const_cast<CGameInventoryManager*>(this)->FindInUse(id);
}

int CGameInventoryManager::ReadCount(const SInventoryItem& slot)
{
    const ui::CTextWidget* counter = slot.counter.Get();
    // Without a counter widget no count is kept, so taking any positive amount empties such a
    // slot.
    if (!counter)
        return 0;
    const std::string text = TVZ::WideToUtf8(counter->GetText());
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars does not accept a leading plus sign, so "+5" would read as 0 without this
    // step.
    if (begin != end && *begin == '+')
        ++begin;
    // Text that does not start with a number, or a number too large for long long, leaves value at
    // 0.
    std::from_chars(begin, end, value);
    return SaturatedAdd(0, value);
}

void CGameInventoryManager::ShowCount(SInventoryItem& slot, int count)
{
    ui::CTextWidget* counter = slot.counter.Get();
    // The text is written even when the counter is about to be hidden, because ReadCount takes the
    // count from it next time.
    if (counter)
        counter->SetText(IntToWString(count));
    ui::CImageWidget* icon = slot.icon.Get();
    // 998 shows as a number and 999 as the infinite mark. A take of 2 from 1000 therefore brings
    // the number and the item's icon back.
    const bool infinite = count >= INFINITE_COUNT;
    if (counter)
        counter->SetVisible(!infinite && count > 0);
    if (!icon)
        return;
    // Below the infinite count again (after a take) the item's own icon comes back.
    const std::string picture = infinite ? std::string(INFINITE_ICON) : CCraftRecipes::IconPath(slot.id);
    if (icon->GetTextureName() != picture)
        icon->SetTexture(picture);
}

int CGameInventoryManager::CountInUse() const
{
    int count = 0;
    for (const SInventoryItem& slot : m_Slots)
        count += slot.InUse() ? 1 : 0;
    return count;
}

TVZ::Vector CGameInventoryManager::PlaceOf(int index) const
{
    return m_Base + m_Spacing.Scale(static_cast<float>(index));
}

float CGameInventoryManager::SlotWidth(const SInventoryItem& slot) const
{
    const CBaseWidget* widget = slot.slot.Get();
    // A widget 80 wide at scale 0.5 takes up 40. A missing widget or a zero width falls back to
    // the spacing, so the slides still cover some distance.
    const float width = widget ? widget->GetSize().x * widget->GetLocalTransform().scale.x : 0.0f;
    return width != 0.0f ? width : m_Spacing.x;
}

void CGameInventoryManager::Guarded(helpers::CActionQueue* queue, std::function<void()> callback) const
{
    auto* action = new helpers::CCallbackAction(std::move(callback));
    // The number inside m_Life has no meaning; its lifetime stands for that of the bar. The
    // callback goes behind the actions already queued, so callers add their moves first.
    action->SetGuard(m_Life);
    queue->AddAction(action);
}

helpers::CActionQueue* CGameInventoryManager::Animate(SInventoryItem& slot)
{
    // The former animation ends where it was going (a slide-in is not left half faded).
    if (helpers::CActionQueue* running = slot.animation.Get())
    {
        // The reference is dropped before Stop, so a callback run while stopping no longer finds
        // this queue in the slot.
        slot.animation.Reset(nullptr);
        running->Stop();
        running->Destroy();
    }
    auto* queue = TVZ::tarvel::Create<helpers::CActionQueue>();
    slot.animation.Reset(queue);
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CBaseWidget* layer = scene ? scene->GetLayout().GetCraftLayer() : nullptr;
    // Without a craft layer the queue hangs on the scene itself.
    if (!layer)
        layer = scene;
    if (layer)
        layer->AddChild(queue);
    else
        queue->Destroy();
    return queue;
}
