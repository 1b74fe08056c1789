#pragma once

#include "level/WidgetRef.h"
#include "play/CraftRecipes.h"
#include "ui/BaseWidget.h"
#include "core/Color.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}
namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The crafting panel of the HUD: one button per profession opens a sliding panel of its recipes
// and dims the screen; each recipe row shows its ingredients with counters coloured by what the
// player holds and is the craft button once everything is at hand. The professions' buttons
// sparkle while one of their recipes can be made. One for the whole run, re-attached to each
// level's craft layer; each level reads the craft file again and rebuilds the panel.
// The panel's rows are shared by every profession: each recipe keeps its own ready state, a
// craft checks the needs again, and the open profession is the one the rows show.
class CGameCraftManager : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* PANEL_LAYOUT = "xml/screens/game/panel_craft.xml";
    // Profession button p of the scene layout is tag 110 + p, its sparkle its child 0.
    static constexpr int TAG_FIRST_PROFESSION = 110;
    // Recipe row n of the panel is tag 100 + n; inside a row: the name 0, the result 3, the
    // sparkle 5, ingredient image k tag k with its counter as child 10.
    static constexpr int TAG_FIRST_ROW = 100;
    static constexpr int TAG_ROW_NAME = 0;
    static constexpr int TAG_ROW_RESULT = 3;
    static constexpr int TAG_ROW_SPARKLE = 5;
    static constexpr int TAG_INGREDIENT_COUNTER = 10;
    static constexpr int TAG_PROFESSION_SPARKLE = 0;
    static constexpr float DIM_ALPHA = 120.0f;
    static constexpr float UNLOCK_SPARKLE_TIME = 2.5f;

    using SRecipe = SCraftRecipe;

    struct SRecipeRow
    {
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> row;
        CWidgetRef<TVZ::tarvel::ui::CTextWidget> name;
        std::vector<CWidgetRef<TVZ::tarvel::ui::CTextWidget>> counters;
        std::vector<CWidgetRef<TVZ::tarvel::ui::CImageWidget>> images;
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> result;
        CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> sparkle;
        TVZ::Vector position;
        bool shown = false;
    };

    struct SProfessionSlot
    {
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> button;
        CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget> sparkle;
        std::vector<SRecipeRow> rows;
        // Per recipe: every need was at hand at the last look (the "_ready" hook runs from the
        // second look on).
        std::vector<bool> ready;
    };

    // The one manager of the run; the first call creates it and reads the craft file.
    static CGameCraftManager& GetInstance();

    ~CGameCraftManager() override;
    // Panel closed, no open profession, no movement.
    void Init() override;
    // Reads the craft file (the bonus chapter's in that mode), the counts and the panel layout,
    // and builds the panel and the recipes.
    void LoadConfig();
    // Per level: the craft file again, then the level's profession buttons.
    void RefreshPanel();
    // The click handler of the profession buttons: opens (or closes) a profession's panel.
    void ShowPanel(TVZ::tarvel::ui::CButtonWidget* button, int event);
    // Closes the panel.
    void HidePanel();
    // Re-evaluates the rows of the open profession.
    void RefreshRecipes();
    // After every change of the stock: every profession's recipes, the open profession last.
    void RefreshAll();
    // The click handler of the recipe rows: makes the row's recipe of the open profession.
    void Craft(TVZ::tarvel::ui::CButtonWidget* button, int event);
    // Offers a recipe (profession and row, both from 0) before its unlock level.
    void UnlockRecipe(int profession, int recipe);
    // Every row catches clicks again; the movement is over.
    void EnableRecipeButtons();

    TVZ::tarvel::ui::ReturnCodes OnMouseMove(const TVZ::Vector& position) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // The dimming behind the panel.
    TVZ::tarvel::ui::ReturnCodes Draw() override;

    bool IsRecipeUnlocked(int profession, int recipe) const { return m_Unlocked.count({profession, recipe}) != 0; }
    bool IsPanelOpen() const { return m_PanelOpen; }
    int GetOpenProfession() const { return m_OpenIndex; }
    float GetDimValue() const { return m_DimValue; }
    TVZ::tarvel::ui::CBaseWidget* GetPanel() const { return m_Panel.Get(); }
    const std::vector<SProfessionSlot>& GetProfessions() const { return m_Slots; }
    const CCraftRecipes& GetRecipes() const { return m_Recipes; }
    // Whether a recipe is offered at the current level (its level reached, or unlocked).
    bool IsOffered(int profession, int recipe) const;
    // Whether every need of a recipe is at hand (and the recipe offered).
    bool IsReady(int profession, int recipe) const;
    // Whether the level offers any profession.
    bool HasProfessions() const;

private:
    SProfessionSlot* GetSlot(int profession);
    void BindRow(SRecipeRow& row, const SRecipe& recipe, int n);
    // Looks at one profession's recipes; with the rows the widgets show them. True when any is ready.
    bool Evaluate(int profession, bool showRows);
    void ShowRow(SRecipeRow& row, const SRecipe& recipe, bool shown, bool ready);
    void UpdateProfessionSparkle(SProfessionSlot& slot, bool anyReady);
    // Stops and releases the running panel and dimming queues.
    void StopQueues();
    TVZ::tarvel::helpers::CActionQueue* NewQueue(CWidgetRef<TVZ::tarvel::helpers::CActionQueue>& ref);
    float HiddenPanelX() const;
    // The scene's craft window button shows while the level offers a profession.
    void ShowWindowButton() const;
    static int CurrentLevel();
    static void RunHook(const std::string& key);

    std::vector<SProfessionSlot> m_Slots;
    int m_OpenIndex = -1;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_MoveQueue;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_DimQueue;
    float m_DimValue = 0.0f;
    CCraftRecipes m_Recipes;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Panel;
    TVZ::Vector m_PanelBase;
    TVZ::Vector m_PanelScale;
    TVZ::Color m_EnoughColor;
    TVZ::Color m_NotEnoughColor;
    bool m_PanelOpen = false;
    std::set<std::pair<int, int>> m_Unlocked;
};
