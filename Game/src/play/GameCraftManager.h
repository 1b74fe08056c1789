#pragma once

#include "ui/BaseWidget.h"

#include <set>
#include <utility>

// The crafting panel of the HUD: the professions of the level with their recipes, re-evaluated
// whenever the stock changes. One for the whole run, re-attached to each level's craft layer.
// The recipes themselves come with crafting; this form keeps the unlocked recipes.
class CGameCraftManager : public TVZ::tarvel::ui::CBaseWidget
{
public:
    // The one manager of the run; the first call creates it.
    static CGameCraftManager& GetInstance();

    // Persistent: it moves from scene to scene.
    void Init() override;
    // Per level: the recipe panel is rebuilt.
    void RefreshPanel();
    // After every change of the stock: every profession's recipes are re-evaluated.
    void RefreshAll();
    // Offers a recipe (profession and row, both from 0) before its unlock level.
    void UnlockRecipe(int profession, int recipe);

    bool IsRecipeUnlocked(int profession, int recipe) const { return m_Unlocked.count({profession, recipe}) != 0; }

private:
    std::set<std::pair<int, int>> m_Unlocked;
};
