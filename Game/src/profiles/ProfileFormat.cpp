/*
 * Converts a profile to and from the "runner" element of an XML document. Write creates the shared
 * containers first and then lets WriteMode add one child per game mode to them; Read walks the
 * same element names through ReadMode. Both directions build mode names with ModeElement, so a
 * changed name or suffix no longer matches files already written. One SSkipped travels through a
 * whole Read, gathers the entries left out and reports them at the end.
 */
#include "profiles/ProfileFormat.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "profiles/RunnerPlayer.h"

#include <algorithm>
#include <pugixml.hpp>

// Entries of a profile file that the profile cannot hold, told once per kind and file.
struct SSkipped
{
    // Sums the bad level ids of both chapters over all the modes.
    int levels = 0;
    int stars = 0;
    int potions = 0;
    int repeats = 0;
    int boosters = 0;

    // Prints one line per kind with a count above zero, so a profile that fits completely prints
    // nothing.
    void Tell(const std::string& name) const
    {
        const char* who = name.c_str();
        if (levels)
            TVZ::PrintError("Profile of \"%s\": %d level entries beyond the level counts are left out", who, levels);
        if (stars)
            TVZ::PrintError("Profile of \"%s\": %d star counts outside -1 to 3 are left out", who, stars);
        if (potions)
            TVZ::PrintError("Profile of \"%s\": %d craft potions other than 0, 1, 2 are left out", who, potions);
        if (repeats)
            TVZ::PrintError("Profile of \"%s\": %d repeated finds are left out", who, repeats);
        if (boosters)
            TVZ::PrintError("Profile of \"%s\": %d boosters beyond the five body slots are left out", who, boosters);
    }
};

namespace
{
// These names must match the ones WriteMode looks up: pugixml returns a null node for a missing
// child, and appending to a null node silently does nothing, so that data would be lost.
const char* const CONTAINERS[] = {"trophies",     "craft_potions",  "found_cats",
                                  "found_princesses", "found_stickers", "found_collection"};

std::string ModeElement(int mode, const char* suffix)
{
    return CRunnerPlayer::GetModeName(mode) + suffix;
}

bool Contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The vector keeps its size, so it must already have one element per level. With 20 levels, id 20
// counts as a skipped level, and id 5 with 4 stars as a skipped star count; the id is tested
// first, so an entry is counted once at most. A missing attribute reads as 0, and levels without
// an entry keep their value.
void ReadStars(pugi::xml_node levels, std::vector<int>& stars, SSkipped& skipped)
{
    for (pugi::xml_node level : levels.children("level"))
    {
        const int id = level.attribute("id").as_int();
        const int value = level.attribute("stars").as_int();
        if (id < 0 || id >= static_cast<int>(stars.size()))
            ++skipped.levels;
        else if (value < -1 || value > 3)
            ++skipped.stars;
        else
            stars[id] = value;
    }
}

// Compares with everything already in the list, including finds it held before reading. For an
// empty list, the ids a, b, a give a, b and one repeat, in file order.
void ReadFinds(pugi::xml_node parent, const char* name, std::vector<std::string>& list, SSkipped& skipped)
{
    for (pugi::xml_node find : parent.children(name))
    {
        const std::string id = find.attribute("id").value();
        if (Contains(list, id))
            ++skipped.repeats;
        else
            list.push_back(id);
    }
}

// Writes every level, whatever its value, with its index as the id that ReadStars uses to put it
// back.
void WriteStars(pugi::xml_node parent, const std::vector<int>& stars)
{
    for (size_t i = 0; i < stars.size(); ++i)
    {
        pugi::xml_node level = parent.append_child("level");
        level.append_attribute("id") = static_cast<int>(i);
        level.append_attribute("stars") = stars[i];
    }
}

void WriteFinds(pugi::xml_node parent, const char* name, const std::vector<std::string>& list)
{
    for (const std::string& id : list)
        parent.append_child(name).append_attribute("id").set_value(id.c_str());
}
} // namespace

void CProfileFormat::Write(const CRunnerPlayer& player, pugi::xml_node document)
{
    pugi::xml_node runner = document.append_child("runner");
    runner.append_attribute("first_comics_showed") = player.m_FirstComicsShowed;
    runner.append_attribute("first_gv_comics_showed") = player.m_FirstGVComicsShowed;
    // The mode is stored by name rather than number, so renumbering the enum does not change what
    // a file means.
    runner.append_child("current_mode").append_attribute("value").set_value(CRunnerPlayer::GetModeName(player.m_Mode).c_str());
    pugi::xml_node config = runner.append_child("config");
    config.append_attribute("max_trophies") = player.m_TrophiesTotal;
    config.append_attribute("first_start") = player.m_FirstStart;
    config.append_attribute("voices") = player.m_Voices;
    // The containers have to exist before the WriteMode calls below, which only look them up.
    for (const char* container : CONTAINERS)
        runner.append_child(container);
    for (int mode = 0; mode < GAME_MODES_COUNT; ++mode)
        WriteMode(player, runner, mode);
    pugi::xml_node boosters = runner.append_child("boosters");
    // Empty slots are written too, which keeps the element order equal to the slot order that Read
    // relies on.
    for (int slot = 0; slot < CRunnerPlayer::BOOSTER_SLOTS; ++slot)
    {
        pugi::xml_node booster = boosters.append_child("booster");
        booster.append_attribute("pos") = slot;
        booster.append_attribute("id").set_value(player.m_WornBoosters[slot].c_str());
    }
}

void CProfileFormat::WriteMode(const CRunnerPlayer& player, pugi::xml_node runner, int mode)
{
    const CRunnerPlayer::SModeProgress& progress = player.m_Modes[mode];
    const std::string name = ModeElement(mode, "_mode");

    pugi::xml_node trophies = runner.child("trophies").append_child(name.c_str());
    for (const auto& [id, trophy] : progress.trophies)
    {
        pugi::xml_node element = trophies.append_child("trophy");
        element.append_attribute("id").set_value(id.c_str());
        element.append_attribute("count") = trophy.count;
        element.append_attribute("need") = trophy.need;
        element.append_attribute("done") = trophy.done;
    }
    pugi::xml_node potions = runner.child("craft_potions").append_child(name.c_str());
    for (int i = 0; i < CRunnerPlayer::CRAFT_POTIONS; ++i)
    {
        pugi::xml_node potion = potions.append_child("craft_potion");
        potion.append_attribute("id") = i;
        potion.append_attribute("complete") = progress.craftPotions[i];
    }
    WriteFinds(runner.child("found_cats").append_child(name.c_str()), "found_cat", progress.foundCats);
    WriteFinds(runner.child("found_princesses").append_child(name.c_str()), "found_princess", progress.foundPrincesses);
    WriteFinds(runner.child("found_stickers").append_child(name.c_str()), "found_sticker", progress.foundStickers);
    // Container and entries share one name here but sit at different depths, with the mode element
    // between them.
    WriteFinds(runner.child("found_collection").append_child(name.c_str()), "found_collection", progress.foundCollection);

    // The stars hang directly under "runner"; the suffix alone tells the two chapters apart.
    WriteStars(runner.append_child(name.c_str()), progress.mainStars);
    WriteStars(runner.append_child(ModeElement(mode, "_mode_gv").c_str()), progress.bonusStars);
}

// Missing nodes read as pugixml defaults: without a "runner" element the flags become false, the
// trophy total 0 and the mode normal, while stars, finds and boosters stay as they were.
void CProfileFormat::Read(CRunnerPlayer& player, pugi::xml_node document)
{
    SSkipped skipped;
    const pugi::xml_node runner = document.child("runner");
    const std::string mode = runner.child("current_mode").attribute("value").value();
    // Stays in force when the stored name is missing or matches no mode.
    EGameMode loaded = GAME_MODE_NORMAL;
    for (int m = 0; m < GAME_MODES_COUNT; ++m)
    {
        if (mode == CRunnerPlayer::GetModeName(m))
            loaded = static_cast<EGameMode>(m);
    }
    player.SetMode(loaded);
    player.m_FirstComicsShowed = runner.attribute("first_comics_showed").as_bool();
    player.m_FirstGVComicsShowed = runner.attribute("first_gv_comics_showed").as_bool();
    const pugi::xml_node config = runner.child("config");
    player.m_TrophiesTotal = config.attribute("max_trophies").as_int();
    player.m_FirstStart = config.attribute("first_start").as_bool();
    player.m_Voices = config.attribute("voices").as_bool();
    for (int m = 0; m < GAME_MODES_COUNT; ++m)
        ReadMode(player, runner, m, skipped);
    int slot = 0;
    for (pugi::xml_node booster : runner.child("boosters").children("booster"))
    {
        // The slot is the element's place in the file; "pos" is not read. The counter also
        // advances past the last slot, so each further element is counted as skipped.
        if (slot < CRunnerPlayer::BOOSTER_SLOTS)
            player.m_WornBoosters[slot] = booster.attribute("id").value();
        else
            ++skipped.boosters;
        ++slot;
    }
    // Comes after all modes and boosters are read, so the counts are complete.
    skipped.Tell(TVZ::WideToUtf8(player.GetName()));
}

void CProfileFormat::ReadMode(CRunnerPlayer& player, pugi::xml_node runner, int mode, SSkipped& skipped)
{
    CRunnerPlayer::SModeProgress& progress = player.m_Modes[mode];
    const std::string name = ModeElement(mode, "_mode");
    ReadStars(runner.child(name.c_str()), progress.mainStars, skipped);
    ReadStars(runner.child(ModeElement(mode, "_mode_gv").c_str()), progress.bonusStars, skipped);
    for (pugi::xml_node trophy : runner.child("trophies").child(name.c_str()).children("trophy"))
    {
        const std::string id = trophy.attribute("id").value();
        // The last member is not stored in the file and starts as false. Assigning by id means a
        // later trophy with the same id replaces the earlier one, without being counted as a
        // repeat.
        progress.trophies[id] = STrophyProgress{id, trophy.attribute("need").as_int(), trophy.attribute("count").as_int(),
                                                trophy.attribute("done").as_bool(), false};
    }
    for (pugi::xml_node potion : runner.child("craft_potions").child(name.c_str()).children("craft_potion"))
    {
        const int id = potion.attribute("id").as_int();
        // The id indexes a fixed number of potions, so it is checked first; a missing id reads as
        // 0 and sets the first potion.
        if (id >= 0 && id < CRunnerPlayer::CRAFT_POTIONS)
            progress.craftPotions[id] = potion.attribute("complete").as_bool();
        else
            ++skipped.potions;
    }
    ReadFinds(runner.child("found_cats").child(name.c_str()), "found_cat", progress.foundCats, skipped);
    ReadFinds(runner.child("found_princesses").child(name.c_str()), "found_princess", progress.foundPrincesses, skipped);
    ReadFinds(runner.child("found_stickers").child(name.c_str()), "found_sticker", progress.foundStickers, skipped);
    ReadFinds(runner.child("found_collection").child(name.c_str()), "found_collection", progress.foundCollection, skipped);
}
