#pragma once

#include <string>
#include <vector>

// One ingredient of a recipe: an item id or a resource name, and how many the recipe takes.
struct SCraftIngredient
{
    std::string id;
    int count = 0;
};

// One recipe of a profession. A recipe without ingredients or without a result, or one that the
// craft file got wrong, is no recipe: it is never offered.
struct SCraftRecipe
{
    std::vector<SCraftIngredient> ingredients;
    std::string result;
    int resultCount = 1;
    int unlockLevel = 0;
    bool valid = false;

    bool IsRecipe() const { return valid; }
};

// The recipes of a craft file, by profession (from 0) and recipe (from 0), with the inventory's
// slot count of the file. The numbers of professions and recipes come from the application
// configuration ("craft_professions_count", "craft_items_in_profession").
class CCraftRecipes
{
public:
    static constexpr const char* FILE = "xml/config/craft.xml";
    static constexpr const char* FILE_GV = "xml/config/craft_gv.xml";
    // Bounds of the counts read from data: the profession buttons' tags (110 + p) stop below the
    // inventory slots' (120 + i).
    static constexpr int MAX_PROFESSIONS = 10;
    static constexpr int MAX_RECIPES = 50;
    static constexpr int MAX_INGREDIENTS = 16;
    static constexpr int MAX_INVENTORY_SLOTS = 100;

    // Reads a craft file; a file that cannot be read gives no recipes and an error line.
    void Load(const std::string& path);

    int GetInventoryCount() const { return m_InventoryCount; }
    int GetProfessionCount() const { return static_cast<int>(m_Recipes.size()); }
    int GetRecipeCount() const { return m_RecipeCount; }
    // The recipe of a profession and row; null outside the table.
    const SCraftRecipe* Find(int profession, int recipe) const;
    const std::vector<SCraftRecipe>& GetRecipes(int profession) const;

    // The application configuration's counts, bounded (an error line when out of bounds).
    static int ReadProfessionCount();
    static int ReadRecipesPerProfession();
    static int ReadMaxPlaces();
    // Only the inventory slot count of a craft file (the inventory bar's).
    static int ReadInventoryCount(const std::string& path);

    // One of the five resource names ("food", "wood", "stone", "iron", "gold").
    static bool IsResource(const std::string& id);
    // The icons of an item or resource: "images/hud/tools/<id>.png" and "..._big.png".
    static std::string IconPath(const std::string& id);
    static std::string BigIconPath(const std::string& id);

private:
    std::vector<std::vector<SCraftRecipe>> m_Recipes;
    int m_RecipeCount = 0;
    int m_InventoryCount = 0;
};
