#pragma once

#include "level/WidgetRef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ::tarvel::ui
{
class CBaseWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The inventory bar of the HUD: it mirrors the level's inventory, one slot per item held, in the
// order the items arrived. New items slide in at the end of the row, items that run out fade away
// and the slots behind them close the gap. Made anew for each level; the inventory tells it every
// change. The count of an item lives in its slot's counter text.
class CGameInventoryManager
{
public:
    // The scene's slot widgets are tags 120, 121, ...; inside one, the icon (0) and the counter (1).
    static constexpr int TAG_FIRST_SLOT = 120;
    static constexpr int TAG_ICON = 0;
    static constexpr int TAG_COUNTER = 1;
    // From this count on the counter hides and the icon shows the infinite mark.
    static constexpr int INFINITE_COUNT = 999;
    static constexpr const char* INFINITE_ICON = "images/hud/craft/item_infinite.png";
    static constexpr float SLIDE_TIME = 0.4f;

    struct SInventoryItem
    {
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> slot;
        CWidgetRef<TVZ::tarvel::ui::CTextWidget> counter;
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> icon;
        // The slot holds no item.
        bool free = true;
        // The slot's item ran out and the slot is fading away.
        bool leaving = false;
        std::string id;
        CWidgetRef<TVZ::tarvel::helpers::CActionQueue> animation;

        bool InUse() const { return !free && !leaving; }
    };

    virtual ~CGameInventoryManager() = default;

    // Reads the slot count of the craft table and binds the scene's slots, every one hidden.
    void Init();
    // An item arrived (or more of it): the slot holding it counts up, or a free slot slides in.
    // A bar without a free slot shows nothing of a new item and says so.
    void AddItem(const std::string& id, int amount);
    // Some of an item went; a slot whose count reaches 0 leaves. An item that no slot in use holds
    // is reported and changes nothing.
    void TakeItem(const std::string& id, int amount);
    // Moves the slots in use to their places in the row: the k-th at base + spacing x k.
    void LayoutSlots();

    // The count shown for an item (its counter's number); 0 when no slot in use holds it.
    int GetShownCount(const std::string& id) const;
    const std::vector<SInventoryItem>& GetSlots() const { return m_Slots; }
    const TVZ::Vector& GetBasePosition() const { return m_Base; }
    const TVZ::Vector& GetSpacing() const { return m_Spacing; }

private:
    // The slot in use that holds an id (the last one when several do); null when none.
    SInventoryItem* FindInUse(const std::string& id);
    const SInventoryItem* FindInUse(const std::string& id) const;
    static int ReadCount(const SInventoryItem& slot);
    // The counter shows a count; from the infinite count on the icon stands for it.
    static void ShowCount(SInventoryItem& slot, int count);
    int CountInUse() const;
    TVZ::Vector PlaceOf(int index) const;
    float SlotWidth(const SInventoryItem& slot) const;
    // A new animation of a slot (the former one destroyed), added to the scene's craft layer.
    TVZ::tarvel::helpers::CActionQueue* Animate(SInventoryItem& slot);
    // A callback at the end of a queue that runs only while this bar lives (a new level's bar
    // replaces it while its animations may still run).
    void Guarded(TVZ::tarvel::helpers::CActionQueue* queue, std::function<void()> callback) const;

    TVZ::Vector m_Base;
    TVZ::Vector m_Spacing;
    std::vector<SInventoryItem> m_Slots;
    std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};
