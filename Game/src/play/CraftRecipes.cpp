/*
 * Fills a table of recipes, one list for each profession, from a craft file and answers lookups in
 * it. Load takes the table's size from the application configuration and then has ReadRecipe build
 * the rows one by one. A faulty or absent recipe keeps its row with valid left false, so row
 * numbers stay in step with the file's numbering. Counts that size a loop or a list pass through
 * Bounded first. The static readers work without a loaded table.
 */
#include "play/CraftRecipes.h"

#include "core/Config.h"
#include "core/Console.h"
#include "level/DataLimits.h"
#include "level/GameServices.h"
#include "level/ResourceCounters.h"

#include <algorithm>

namespace
{
// A count of the configuration or a craft file within [0, limit]; out of bounds an error line.
int Bounded(int value, int limit, const std::string& what)
{
    // Both ends are allowed. With a limit of 16, a value of 16 passes quietly, 20 becomes 16 and
    // -3 becomes 0, the last two with an error line.
    if (value >= 0 && value <= limit)
        return value;
    const int bounded = std::clamp(value, 0, limit);
    TVZ::PrintError("%s is %d, outside 0 to %d; %d is used", what.c_str(), value, limit, bounded);
    return bounded;
}

int ConfigCount(const char* key, int limit)
{
    // An absent key falls back to 0, which is within bounds, so it gives an empty count without an
    // error line.
    return Bounded(CGameServices::GetConfigInt(key, 0), limit, std::string("The configuration's \"") + key + "\"");
}

bool ReadStore(TVZ::CConfig& store, const std::string& path)
{
    TVZ::CResourceManager* cache = CGameServices::GetResources();
    // The cache is tested before it is dereferenced, and a missing cache ends in the same error
    // line as a failed load.
    if (cache && store.LoadFromResource(*cache, path))
        return true;
    TVZ::PrintError("The craft file %s cannot be read: no recipes", path.c_str());
    return false;
}

int GetInt(const TVZ::CConfig& store, const std::string& key, int fallback)
{
    // The result of store.GetInt is not looked at: the fallback is put in first and is what comes
    // back if the store leaves value alone.
    int value = fallback;
    store.GetInt(key, value);
    return value;
}

std::string GetString(const TVZ::CConfig& store, const std::string& key)
{
    std::string value;
    store.GetString(key, value);
    return value;
}

// An id that names something the game can show: a resource, or an item with its picture.
bool IsKnownItem(const std::string& id)
{
    // A resource name is accepted at once and needs no picture; the file lookup happens only for
    // other ids.
    return CCraftRecipes::IsResource(id) || CGameServices::FileExists(CCraftRecipes::IconPath(id));
}

// Reads recipe n (from 1) of profession p; an error line for each fault, and a faulty recipe is
// no recipe. Keys that are all absent are a row without a recipe, quietly.
SCraftRecipe ReadRecipe(const TVZ::CConfig& store, const std::string& path, int p, int n)
{
    // Professions count from 0 but recipes and ingredients from 1: the second ingredient of the
    // first recipe of profession 0 is "profession_0_craft_1_item_2", and its amount is under the
    // same key with "_count" added.
    const std::string prefix = "profession_" + std::to_string(p) + "_craft_" + std::to_string(n);
    const std::string what = path + ", recipe " + std::to_string(n) + " of profession " + std::to_string(p);
    SCraftRecipe recipe;
    const int items = Bounded(GetInt(store, prefix + "_items_count", 0), CCraftRecipes::MAX_INGREDIENTS,
                              what + ": the ingredient count");
    recipe.result = GetString(store, prefix + "_result");
    // An absent result count means one piece. An absent ingredient count reads as 0 instead and
    // fails the range check in the loop.
    recipe.resultCount = GetInt(store, prefix + "_result_count", 1);
    recipe.unlockLevel = GetInt(store, prefix + "_unlock_level", 0);
    // Faults are gathered here instead of returning at the first one, so a single load reports
    // everything wrong with the recipe. recipe.valid itself stays false until the last step.
    bool valid = true;
    for (int k = 1; k <= items; ++k)
    {
        const std::string key = prefix + "_item_" + std::to_string(k);
        SCraftIngredient ingredient{GetString(store, key), GetInt(store, key + "_count", 0)};
        // The empty id is tested first so that no picture is looked up for it. This branch leaves
        // valid alone, but the count check below still applies.
        if (ingredient.id.empty())
        {
            // Never at hand: the recipe stays, never ready.
            TVZ::PrintError("%s: ingredient %d has no id; the recipe can never be made", what.c_str(), k);
        }
        else if (!IsKnownItem(ingredient.id))
        {
            TVZ::PrintError("%s: the ingredient \"%s\" is an unknown item (no picture %s); the recipe is left out",
                            what.c_str(), ingredient.id.c_str(), CCraftRecipes::IconPath(ingredient.id).c_str());
            valid = false;
        }
        if (ingredient.count < 1 || ingredient.count > ITEM_COUNT_LIMIT)
        {
            TVZ::PrintError("%s: ingredient %d counts %d, outside 1 to %d; the recipe is left out", what.c_str(), k,
                            ingredient.count, ITEM_COUNT_LIMIT);
            valid = false;
        }
        // Faulty ingredients are stored too, so the list has exactly as many entries as the
        // bounded count. The local is moved from here and must not be read afterwards.
        recipe.ingredients.push_back(std::move(ingredient));
    }
    // Ingredients or a result alone make the row count as an attempt at a recipe: two ingredients
    // without a result are reported below, while neither of them returns quietly.
    const bool anything = items > 0 || !recipe.result.empty();
    if (!anything)
        return recipe;
    if (items == 0 || recipe.result.empty())
    {
        TVZ::PrintError("%s has %s: it is no recipe", what.c_str(), items == 0 ? "no ingredients" : "no result");
        return recipe;
    }
    if (!IsKnownItem(recipe.result))
    {
        TVZ::PrintError("%s: the result \"%s\" is an unknown item (no picture %s); the recipe is left out", what.c_str(),
                        recipe.result.c_str(), CCraftRecipes::IconPath(recipe.result).c_str());
        valid = false;
    }
    if (recipe.resultCount < 1 || recipe.resultCount > ITEM_COUNT_LIMIT)
    {
        TVZ::PrintError("%s: the result count %d is outside 1 to %d; the recipe is left out", what.c_str(),
                        recipe.resultCount, ITEM_COUNT_LIMIT);
        valid = false;
    }
    // This is the one place where a recipe can become valid; the earlier returns keep the default
    // false.
    recipe.valid = valid;
    return recipe;
}
} // namespace

void CCraftRecipes::Load(const std::string& path)
{
    // Clearing first matters because the rows are appended below: after a second Load, old recipes
    // would otherwise stay in front of the new ones.
    m_Recipes.clear();
    m_RecipeCount = 0;
    m_InventoryCount = 0;
    TVZ::CConfig store;
    // A failed read does not end the load. The table still gets its full shape with empty rows, so
    // Find returns a recipe that is not valid instead of null.
    const bool read = ReadStore(store, path);
    const int professions = ReadProfessionCount();
    m_RecipeCount = ReadRecipesPerProfession();
    m_InventoryCount = Bounded(GetInt(store, "inventory_items_count", 0), MAX_INVENTORY_SLOTS,
                               path + ": \"inventory_items_count\"");
    m_Recipes.resize(static_cast<size_t>(professions));
    for (int p = 0; p < professions; ++p)
    {
        std::vector<SCraftRecipe>& list = m_Recipes[static_cast<size_t>(p)];
        // Recipe n of the file lands at index n - 1, so the file's recipe 1 is Find(p, 0).
        for (int n = 1; n <= m_RecipeCount; ++n)
            list.push_back(read ? ReadRecipe(store, path, p, n) : SCraftRecipe());
    }
}

const SCraftRecipe* CCraftRecipes::Find(int profession, int recipe) const
{
    if (profession < 0 || profession >= GetProfessionCount())
        return nullptr;
    const std::vector<SCraftRecipe>& list = m_Recipes[static_cast<size_t>(profession)];
    if (recipe < 0 || recipe >= static_cast<int>(list.size()))
        return nullptr;
    // The pointer leads into m_Recipes and is good only until the next Load, which clears the
    // lists.
    return &list[static_cast<size_t>(recipe)];
}

const std::vector<SCraftRecipe>& CCraftRecipes::GetRecipes(int profession) const
{
    // Static, so the reference returned for an unknown profession stays valid after the call.
    static const std::vector<SCraftRecipe> none;
    if (profession < 0 || profession >= GetProfessionCount())
        return none;
    return m_Recipes[static_cast<size_t>(profession)];
}

int CCraftRecipes::ReadProfessionCount()
{
    return ConfigCount("craft_professions_count", MAX_PROFESSIONS);
}

int CCraftRecipes::ReadRecipesPerProfession()
{
    return ConfigCount("craft_items_in_profession", MAX_RECIPES);
}

int CCraftRecipes::ReadMaxPlaces()
{
    return ConfigCount("craft_max_places", MAX_INGREDIENTS);
}

int CCraftRecipes::ReadInventoryCount(const std::string& path)
{
    // The file is read into a store of its own, so no loaded table is needed or changed.
    TVZ::CConfig store;
    if (!ReadStore(store, path))
        return 0;
    return Bounded(GetInt(store, "inventory_items_count", 0), MAX_INVENTORY_SLOTS, path + ": \"inventory_items_count\"");
}

bool CCraftRecipes::IsResource(const std::string& id)
{
    for (int i = 0; i < IResourceCounters::COUNT; ++i)
    {
        // The match is exact, including upper and lower case.
        if (id == IResourceCounters::GetName(i))
            return true;
    }
    return false;
}

std::string CCraftRecipes::IconPath(const std::string& id)
{
    return "images/hud/tools/" + id + ".png";
}

std::string CCraftRecipes::BigIconPath(const std::string& id)
{
    return "images/hud/tools/" + id + "_big.png";
}
