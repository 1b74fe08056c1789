#pragma once

#include "level/ResourceCounters.h"
#include "level/WidgetRef.h"

#include <array>
#include <map>
#include <string>

namespace TVZ::tarvel::ui
{
class CTextWidget;
}

// The level's five resource counters: food, wood, stone, iron and gold, shown by the HUD numbers
// (tags 400 to 404 of the game scene). Path objects give and take them; every change advances the
// resource tasks and refreshes the field's ready marks and the recipes.
class CGameResources : public IResourceCounters
{
public:
    // Fills the name map.
    CGameResources();

    static constexpr int TAG_FIRST_NUMBER = 400;

    // Binds the HUD numbers of the current game scene and takes the food number's scale as the base.
    void InitHud();
    // Every counter 0, with nothing else (a new level).
    void Reset() { m_Counters = {}; }
    // The start values, replacing what the counters held; the resource tasks advance by them.
    void Init(int food, int wood, int stone, int iron, int gold);
    // Raises a counter, advances its task, refreshes the ready marks and runs the script hook
    // "<name>_collected" with the new total.
    void Add(int index, int amount) override;
    // Lowers a counter (it may go negative; callers check first) and its task; no hook.
    void Spend(int index, int amount) override;

    // The counter of an index; 0 for an index outside 0 to 4.
    int Get(int index) const override;
    // The index of a resource name ("food" ... "gold"), or -1.
    int FindIndex(const std::string& name) const override;
    const std::map<std::string, int>& GetNameMap() const { return m_Names; }
    // The task kind that a counter advances.
    static int GetTaskKind(int index);
    float GetBaseScale() const { return m_BaseScale; }
    // The HUD number of an index (null when unbound).
    TVZ::tarvel::ui::CTextWidget* GetNumber(int index) const;

private:
    static bool IsIndex(int index) { return index >= 0 && index < COUNT; }
    // The number's text, and its scale: smaller above 99.
    void ShowNumber(int index, bool rescale);

    std::map<std::string, int> m_Names;
    std::array<int, COUNT> m_Counters{};
    float m_BaseScale = 1.0f;
    std::array<CWidgetRef<TVZ::tarvel::ui::CTextWidget>, COUNT> m_Numbers;
};
