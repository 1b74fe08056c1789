/*
 * Turns short recipe lines into the XML craft table that the game loads, and gives tests handles
 * on the crafting manager and its widgets. A test writes the table and its config limits first,
 * then opens level 3, since the scene is opened on whatever table is in place by then. From there
 * it clicks rows and profession buttons, runs Lua snippets, and searches the console lines for
 * complaints about the table.
 */
#pragma once

// A game scene playing the small level 3 of SceneFixture with a craft table of the test's own:
// recipes written as "<profession> <recipe> <result> <result count> <unlock level> <id>:<count>...".
#include "SceneFixture.h"

#include "play/GameCraftManager.h"
#include "play/Inventory.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The parts go in unescaped, so none may hold an apostrophe, an ampersand or an angle bracket.
inline std::string CraftElement(const std::string& key, const std::string& type, const std::string& value)
{
    return "<element id='" + key + "' type='" + type + "' value='" + value + "'/>";
}

// A craft file from recipe lines.
inline std::string CraftTable(const std::vector<std::string>& recipes, int inventorySlots = 5)
{
    std::string text = "<elements>" + CraftElement("inventory_items_count", "int", std::to_string(inventorySlots));
    for (const std::string& line : recipes)
    {
        std::istringstream in(line);
        std::string p, n, result, count, unlock, ingredient;
        in >> p >> n >> result >> count >> unlock;
        // Professions count from 0 but recipes from 1: "1 2 stone ..." becomes
        // profession_1_craft_2, which the tests address as recipe (1, 1).
        const std::string key = "profession_" + p + "_craft_" + n;
        int k = 0;
        while (in >> ingredient)
        {
            ++k;
            // Each ingredient needs its colon. "food:5" splits into id "food" and count "5", while
            // ":1" gives an empty id, which is how a test makes an ingredient without one.
            const size_t colon = ingredient.find(':');
            const std::string item = key + "_item_" + std::to_string(k);
            text += CraftElement(item, "string", ingredient.substr(0, colon));
            text += CraftElement(item + "_count", "int", ingredient.substr(colon + 1));
        }
        text += CraftElement(key + "_items_count", "int", std::to_string(k));
        // Fields are split on spaces and cannot be empty, so "-" stands for a recipe whose result
        // element is left out.
        if (result != "-")
            text += CraftElement(key + "_result", "string", result);
        text += CraftElement(key + "_result_count", "int", count);
        text += CraftElement(key + "_unlock_level", "int", unlock);
    }
    return text + "</elements>";
}

class CraftFixture : public SceneFixture
{
protected:
    // Two professions of two recipes: potions from food and gold, planks from wood and stone
    // from a plank; the last one offered from level 5 on.
    static std::vector<std::string> Recipes()
    {
        return {"0 1 healing_potion 1 1 food:5", "0 2 swift_potion 1 1 healing_potion:1 gold:2",
                "1 1 plank 2 1 wood:3", "1 2 stone 4 5 plank:1"};
    }
    void UseTable(const std::vector<std::string>& recipes, const std::string& file = "xml/config/craft.xml",
                  int inventorySlots = 5)
    {
        world.WriteData(file, CraftTable(recipes, inventorySlots));
        // With two professions of two recipes the valid indices are 0 and 1; the out-of-range
        // unlock test relies on 2 being too high.
        world.Config().SetInt("craft_professions_count", 2);
        world.Config().SetInt("craft_items_in_profession", 2);
        world.Config().SetInt("craft_max_places", 2);
    }
    // Level 3 playing (4 wood to start with), on a table.
    CSceneDuskhollow& Playing(const std::vector<std::string>& recipes)
    {
        UseTable(recipes);
        CSceneDuskhollow& scene = Open(3);
        Begin(scene);
        // Drops what opening the level printed, so later error counts cover only the test's own
        // steps. Tests of table messages call UseTable and Open themselves.
        console.Clear();
        return scene;
    }
    static CGameCraftManager& Crafting() { return CGameCraftManager::GetInstance(); }
    // Rows count from 0 and belong to the open profession, so the same n is another recipe after a
    // switch. Null without a panel or such a button.
    static TVZ::tarvel::ui::CButtonWidget* Row(int n)
    {
        TVZ::tarvel::ui::CBaseWidget* panel = Crafting().GetPanel();
        return panel ? dynamic_cast<TVZ::tarvel::ui::CButtonWidget*>(panel->GetChildByTag(CGameCraftManager::TAG_FIRST_ROW + n, true))
                     : nullptr;
    }
    static TVZ::tarvel::ui::CButtonWidget* ProfessionButton(CSceneDuskhollow& scene, int p)
    {
        return scene.GetLayout().FindPart<TVZ::tarvel::ui::CButtonWidget>(CGameCraftManager::TAG_FIRST_PROFESSION + p);
    }
    static void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }
    bool Mentions(const std::string& part) const
    {
        const std::vector<std::string> lines = console.Lines();
        return std::any_of(lines.begin(), lines.end(), [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};
