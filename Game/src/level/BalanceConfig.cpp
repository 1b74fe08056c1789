/*
 * Reads level records and house thresholds from two XML documents, one for the main game and one
 * for the bonus chapter, and works out how high a house may be built. GetInstance loads both on
 * its first call. The one-argument GetHouseMaxLevel picks the level and the chapter, from the game
 * scene or from the values set for use outside play, and passes them to the three-argument one,
 * which searches the thresholds.
 */
#include "level/BalanceConfig.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "level/DataDocument.h"
#include "level/DataNumber.h"
#include "level/GameScene.h"

#include <pugixml.hpp>

namespace
{
// More thresholds than any house has levels.
constexpr int MAX_HOUSE_LEVELS = 64;

// Reads "10,0,5" as 10, 0, 5, 0, 0: a short list is reported and padded with zeros, while a longer
// one keeps its extra values. A piece that is not a number still takes its place as 0, so the
// values after it do not shift.
std::vector<int> ReadStartResources(int level, const char* text)
{
    std::vector<int> values;
    for (const std::string& piece : TVZ::SplitString(text, ','))
    {
        int value = 0;
        if (!ParseDataInt(piece, value))
            TVZ::PrintError("Balance of level %d: start resource \"%s\" is not a number, read as 0", level, piece.c_str());
        values.push_back(value);
    }
    if (values.size() < CBalanceConfig::START_RESOURCES)
    {
        TVZ::PrintError("Balance of level %d: %zu start resources, %zu expected; the rest are 0", level, values.size(),
                        CBalanceConfig::START_RESOURCES);
        values.resize(CBalanceConfig::START_RESOURCES, 0);
    }
    return values;
}

// Resets the values instead of clearing the map, so that references handed out by GetLevel survive
// a reload. Adding new ids does not move existing entries of a std::map either.
void ReadLevels(const pugi::xml_node& levels, std::map<int, SLevelBalance>& records)
{
    // Records stay where they are: callers may hold one.
    for (auto& entry : records)
        entry.second = SLevelBalance();
    for (const pugi::xml_node& element : levels.children("level"))
    {
        // A missing id reads as 0, and when two elements share an id the later one replaces the
        // earlier.
        const int id = element.attribute("id").as_int();
        SLevelBalance record;
        record.time = static_cast<float>(element.attribute("time").as_int());
        record.bonus_type = element.attribute("bonus_type").as_int();
        record.skin = element.attribute("skin").as_string();
        record.ambience = element.attribute("ambience").as_string();
        record.ambience_2 = element.attribute("ambience_2").as_string();
        record.only_hero_finish = element.attribute("only_hero_finish").as_bool();
        record.start_resources = ReadStartResources(id, element.attribute("start_resources").as_string());
        records[id] = std::move(record);
    }
}

std::vector<std::vector<int>> ReadHouses(const pugi::xml_node& houses)
{
    std::vector<std::vector<int>> lists;
    for (const pugi::xml_node& element : houses.children("house"))
    {
        int count = element.attribute("levels").as_int();
        // Bounds the loop below against a damaged count: -3 is read as 0 and 100 as 64.
        if (count < 0 || count > MAX_HOUSE_LEVELS)
        {
            TVZ::PrintError("Balance of house %zu: %d levels, read as %d", lists.size(), count,
                            count < 0 ? 0 : MAX_HOUSE_LEVELS);
            count = count < 0 ? 0 : MAX_HOUSE_LEVELS;
        }
        std::vector<int> thresholds;
        // A missing "level_" attribute reads as 0, a threshold that every level from 0 up meets.
        for (int i = 0; i < count; ++i)
            thresholds.push_back(element.attribute(("level_" + std::to_string(i)).c_str()).as_int());
        // Added even when it is empty, because a house kind is its position in this list; leaving
        // one out would shift the kinds after it.
        lists.push_back(std::move(thresholds));
    }
    return lists;
}

} // namespace

CBalanceConfig& CBalanceConfig::GetInstance()
{
    // The initializer runs once, on the first call, so the files are loaded before anyone gets the
    // reference.
    static CBalanceConfig* instance = [] {
        auto* config = new CBalanceConfig();
        config->Load();
        return config;
    }();
    return *instance;
}

void CBalanceConfig::Load()
{
    CDataDocument main("xml/config/ballance.xml");
    CDataDocument bonus("xml/config/ballance_gv.xml");
    Load(main.Get(), bonus.Get());
}

void CBalanceConfig::Load(const pugi::xml_document& main, const pugi::xml_document& bonus)
{
    ReadLevels(main.child("levels"), m_Levels);
    m_Houses = ReadHouses(main.child("houses"));
    ReadLevels(bonus.child("levels"), m_BonusLevels);
    m_BonusHouses = ReadHouses(bonus.child("houses"));
}

int CBalanceConfig::GetHouseMaxLevel(int house) const
{
    // Level 0 is a valid level outside play; only a negative number means that none is set.
    if (!g_GameScene)
        return m_OutsideLevel >= 0 ? GetHouseMaxLevel(house, m_OutsideLevel, m_OutsideGV) : 1;
    return GetHouseMaxLevel(house, g_GameScene->GetLevel(), g_GameScene->IsGVMode());
}

int CBalanceConfig::GetHouseMaxLevel(int house, int level, bool gv) const
{
    const std::vector<std::vector<int>>& houses = gv ? m_BonusHouses : m_Houses;
    if (house < 0 || static_cast<size_t>(house) >= houses.size())
    {
        TVZ::PrintError("House kind %d has no levels in the balance%s", house, gv ? " of the bonus chapter" : "");
        return 0;
    }
    // The result is the index of the last threshold met before the first unmet one. With
    // thresholds 0, 5, 12 and level 7, indexes 0 and 1 pass and 12 stops the loop, giving 1. The
    // thresholds must rise, as nothing after the first unmet one is looked at. An empty list gives
    // 0.
    int highest = 0;
    const std::vector<int>& thresholds = houses[static_cast<size_t>(house)];
    for (size_t i = 0; i < thresholds.size() && level >= thresholds[i]; ++i)
        highest = static_cast<int>(i);
    return highest;
}
