#pragma once

#include "level/WidgetRef.h"
#include "play/CraftRecipes.h"
#include "windows/GameWindow.h"

#include <string>
#include <vector>

namespace TVZ::tarvel::ui
{
class CButtonWidget;
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The window view of crafting: professions as tabs, the recipes of the chosen one as rows with
// their ingredients, results and craft buttons, and a strip of places showing the items held.
// Made once for the run; every level start resets it, and the HUD's craft button shows it. Unlike
// the panel it offers every recipe whatever its level, always reads the main craft file, colours
// its counters green and red, records no potion and plays no craft sound.
class CCraftWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/craft.xml";
    static constexpr int TAG_FIRST_PLACE = 1000;
    static constexpr int TAG_FIRST_TAB = 1600;
    static constexpr int TAG_FIRST_CRAFT_BUTTON = 100;
    static constexpr int TAG_FIRST_INGREDIENT = 1100;
    static constexpr int TAG_FIRST_ROW = 1200;
    static constexpr int TAG_FIRST_RESULT = 1500;
    static constexpr int TAG_FIRST_NAME = 1800;
    static constexpr int TAG_CLOSE = 103;
    static constexpr int TAG_FLIGHT_LAYER = 200;
    // Inside an ingredient place: the icon's holder (0) and the count text (1).
    static constexpr int TAG_PLACE_ICON = 0;
    static constexpr int TAG_PLACE_COUNT = 1;
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float FLIGHT_TIME = 0.5f;

    // One inventory place of the strip.
    struct SInventoryItem
    {
        std::string id;
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> place;
        CWidgetRef<TVZ::tarvel::ui::CImageWidget> image;
        bool empty = true;
        std::string texture;
    };

    // Builds the window from its layout and the main craft file.
    void Init() override;
    // At a level start: disabled and transparent; every inventory place empty.
    void ResetPlaces();
    // On show: the current profession (0 the first time) and the items held.
    void OnShow() override;
    // Selects a profession's tab; only a new one fills the rows anew.
    void ShowProfession(int profession);
    // The counters and craft buttons of the current profession.
    void RefreshRecipes();
    // Shows the inventory in the places: in order from the first place (a full fill), or with the
    // gaps of used-up items closed by moving the later items forward.
    void RefreshInventoryPlaces(bool fullFill);
    // Makes recipe row r of the current profession.
    void Craft(int row);

    int GetCurrentProfession() const { return m_Current; }
    const std::vector<SInventoryItem>& GetPlaces() const { return m_Places; }
    const CCraftRecipes& GetRecipes() const { return m_Recipes; }
    TVZ::tarvel::ui::CButtonWidget* GetCraftButton(int row) const;
    // The count text of ingredient place j of row r (null when the layout has none).
    TVZ::tarvel::ui::CTextWidget* GetIngredientCount(int row, int place) const;
    // The widget that receives ingredient j's icon (null when the layout has none).
    TVZ::tarvel::ui::CBaseWidget* GetIngredientIcon(int row, int place) const;

private:
    struct SRow
    {
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> row;
        CWidgetRef<TVZ::tarvel::ui::CTextWidget> name;
        std::vector<CWidgetRef<TVZ::tarvel::ui::CBaseWidget>> ingredients;
        CWidgetRef<TVZ::tarvel::ui::CBaseWidget> result;
        CWidgetRef<TVZ::tarvel::ui::CButtonWidget> button;
    };

    void BindRows(int rows, int places);
    // Empties a holder and puts a new icon of a picture into it.
    static void PutIcon(TVZ::tarvel::ui::CBaseWidget* holder, const std::string& picture);
    // The flight of a crafted item from its row's result place to an inventory place.
    void FlyToPlace(SInventoryItem& place, int row);
    SInventoryItem* FindPlaceFor(const std::string& id);

    std::vector<SInventoryItem> m_Places;
    CCraftRecipes m_Recipes;
    int m_Current = -1;
    std::vector<SRow> m_Rows;
};
