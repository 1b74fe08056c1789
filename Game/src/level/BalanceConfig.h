#pragma once

#include "level/LevelBalance.h"

#include <map>
#include <string>
#include <vector>

namespace pugi
{
class xml_document;
}

// The per-level balance of the game and the levels from which each kind of house may be built
// higher, for the main game ("xml/config/ballance.xml") and the bonus chapter
// ("xml/config/ballance_gv.xml"), kept apart. One instance for the whole run.
class CBalanceConfig
{
public:
    // House kinds: the positions of the house elements in the file.
    enum EHouse
    {
        HOUSE_MAIN = 0,
        HOUSE_FOOD = 1,
        HOUSE_WOOD = 2,
        HOUSE_STONE = 3,
        HOUSE_IRON = 4,
        HOUSE_GOLD = 5
    };
    // The number of start resources a level has.
    static constexpr size_t START_RESOURCES = 5;

    // The one instance; the first call creates it and loads both files.
    static CBalanceConfig& GetInstance();

    // Reads both files. A second load replaces what the first read: the house thresholds anew,
    // and every level record as the files now have it (a level they no longer name reads as a
    // default record).
    void Load();
    // Reads the two documents (a missing one counts as empty).
    void Load(const pugi::xml_document& main, const pugi::xml_document& bonus);

    // The record of a level; a level the file does not define gets a new default record.
    SLevelBalance& GetLevel(int level) { return m_Levels[level]; }
    SLevelBalance& GetBonusLevel(int level) { return m_BonusLevels[level]; }
    // The record of the main game's or the bonus chapter's table.
    SLevelBalance& GetLevel(int level, bool gv) { return gv ? GetBonusLevel(level) : GetLevel(level); }
    const std::map<int, SLevelBalance>& GetLevels() const { return m_Levels; }
    const std::map<int, SLevelBalance>& GetBonusLevels() const { return m_BonusLevels; }
    // Per house kind, the first level number on which the house may reach each level.
    const std::vector<std::vector<int>>& GetHouses() const { return m_Houses; }
    const std::vector<std::vector<int>>& GetBonusHouses() const { return m_BonusHouses; }

    // The highest level the house may reach on the level being played; without a game scene, on
    // the level read outside play (1 when none is).
    int GetHouseMaxLevel(int house) const;
    // The level whose file is read without a game scene (the level editor's); -1 for none.
    void SetLevelOutsidePlay(int level, bool gv)
    {
        m_OutsideLevel = level;
        m_OutsideGV = gv;
    }
    // The same for a level number of the main game or the bonus chapter.
    int GetHouseMaxLevel(int house, int level, bool gv) const;

private:
    CBalanceConfig() = default;

    std::map<int, SLevelBalance> m_Levels;
    std::map<int, SLevelBalance> m_BonusLevels;
    std::vector<std::vector<int>> m_Houses;
    std::vector<std::vector<int>> m_BonusHouses;
    int m_OutsideLevel = -1;
    bool m_OutsideGV = false;
};
