/*
 * Keeps a player's progress separately for each game mode, together with settings and worn
 * boosters shared by all modes. Level results, potions and picture finds change the current mode's
 * record and feed ProgressTrophy, which can complete a trophy, advance "trophy_29" and show or
 * queue a notice. Changes that must last end in SaveProfile, which passes the save to the players
 * manager; while a CSaveBatch is alive it only notes the wish, and the outermost batch saves when
 * it ends. The level counts are read once, in the constructor, and size the star lists that the
 * level queries index.
 */
#include "profiles/RunnerPlayer.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"
#include "level/FindNotices.h"
#include "level/GameServices.h"
#include "level/TrophyNotice.h"
#include "profiles/ProfileFormat.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <climits>
#include <pugixml.hpp>

namespace
{
// More levels than any chapter holds: a larger count from the configuration is a typo.
constexpr int MAX_LEVELS = 10000;
const char* const NOTICE_SOUND = "game_build_complete";

// The level count of a configuration key, 0 when absent, kept within 0 to MAX_LEVELS.
int ReadLevelsCount(const char* key)
{
    // The constructor adds 1 to this count and converts it to size_t, so a negative value let
    // through would ask for an enormous star list. A configured -5 becomes 0 and 20000 becomes
    // 10000, each with an error line.
    int count = CGameServices::GetConfigInt(key, 0);
    if (count < 0 || count > MAX_LEVELS)
    {
        TVZ::PrintError("%s %d is not within 0 to %d", key, count, MAX_LEVELS);
        count = std::clamp(count, 0, MAX_LEVELS);
    }
    return count;
}

bool Contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A sticker or collection item not found before joins its list, with the notice's sound; found
// is the list's new length, total the configuration's count of them. False for a repeat.
bool RecordNoticedFind(std::vector<std::string>& list, const std::string& id, const char* totalKey, int& found,
                       int& total)
{
    // A repeat leaves found and total untouched and plays no sound, so callers must stop on false
    // before using them.
    if (Contains(list, id))
        return false;
    list.push_back(id);
    found = static_cast<int>(list.size());
    total = CGameServices::GetConfigInt(totalKey, 0);
    CGameServices::PlaySound(NOTICE_SOUND);
    return true;
}

// Trophy progress and notices happen only in the larger edition.
bool IsLargerEdition()
{
    return CGameServices::GetConfigBool("gv", false);
}

// Adds in long long because overflow of a signed int is undefined; the result stops at the int
// limits, so INT_MAX plus 1 stays INT_MAX.
int AddClamped(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
} // namespace

// Batches may nest: the counter on the player rises here and falls in the destructor, and saving
// stays deferred until it is back at 0.
CRunnerPlayer::CSaveBatch::CSaveBatch(CRunnerPlayer& player)
    : m_Player(player)
{
    ++m_Player.m_SaveBatches;
}

CRunnerPlayer::CSaveBatch::~CSaveBatch()
{
    // The count has to drop before SaveProfile is called; otherwise SaveProfile would still see an
    // open batch and only set m_SaveWanted again. A batch in which nothing asked for a save writes
    // nothing.
    if (--m_Player.m_SaveBatches == 0 && m_Player.m_SaveWanted)
        m_Player.SaveProfile();
}

CRunnerPlayer::CRunnerPlayer()
    : m_LevelsCount(ReadLevelsCount("levels_count"))
    , m_LevelsCountGV(ReadLevelsCount("levels_count_gv"))
{
    for (SModeProgress& mode : m_Modes)
    {
        // One element more than the level count, because levels are numbered from 1 and the last
        // number is itself an index: 45 levels give indices 0 to 45. Even a count of 0 leaves one
        // element, which LastOpenedLevel relies on when it reads stars[count].
        mode.mainStars.assign(static_cast<size_t>(m_LevelsCount) + 1, -1);
        mode.bonusStars.assign(static_cast<size_t>(m_LevelsCountGV) + 1, -1);
    }
}

// Also null when the manager has no current player or when that player is of another class, so
// callers have to check the result.
CRunnerPlayer* CRunnerPlayer::GetCurrent()
{
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    return players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr;
}

std::string CRunnerPlayer::GetModeName(int mode)
{
    switch (mode)
    {
    case GAME_MODE_NORMAL:
        return "normal";
    case GAME_MODE_MULTICLICK:
        return "multiclick";
    case GAME_MODE_RELAXED:
        return "relaxed";
    default:
        return "undefined mode";
    }
}

void CRunnerPlayer::SetMode(EGameMode mode)
{
    // ModeIndex maps an invalid mode to index 0, so without this check a bad value would silently
    // send progress to the first mode's record.
    if (mode < 0 || mode >= GAME_MODES_COUNT)
    {
        TVZ::PrintError("Game mode %d does not exist; the mode stays %s", static_cast<int>(mode),
                        GetModeName(m_Mode).c_str());
        return;
    }
    m_Mode = mode;
}

// Queued trophy notices stay as well, and this method does not call SaveProfile itself.
void CRunnerPlayer::Reset()
{
    m_Created = true;
    m_Corrupted = false;
    m_Fullscreen = true;
    m_SoundVolume = 50.0f;
    m_MusicVolume = 50.0f;
    m_CustomCursor = true;
    m_Voices = true;
    SetName(TVZ::tarvel::ui::CWidgetServices::GetText("common_default_player_name"));
    ReadTrophiesFile();
    m_WornBoosters.fill("");
    m_FirstComicsShowed = false;
    m_FirstGVComicsShowed = false;
    m_FirstStart = true;
}

// Puts a fresh entry with count 0 into all modes for each trophy of the file, overwriting progress
// already stored under that id. Entries whose id is not in the file remain. The total is cleared
// first, so it is 0 when the file cannot be had.
void CRunnerPlayer::ReadTrophiesFile()
{
    m_TrophiesTotal = 0;
    TVZ::CResourceManager* cache = CGameServices::GetResources();
    TVZ::CXMLResource* resource = cache ? cache->GetXMLResource(TROPHIES_FILE) : nullptr;
    if (!resource)
        return;
    if (const pugi::xml_document* document = resource->GetDocument())
    {
        for (pugi::xml_node trophy : document->document_element().children("trophy"))
        {
            ++m_TrophiesTotal;
            const std::string id = trophy.attribute("id").value();
            const int need = trophy.attribute("need").as_int();
            for (SModeProgress& mode : m_Modes)
                mode.trophies[id] = STrophyProgress{id, need, 0, false, false};
        }
    }
    // Released only after the loop, since the nodes belong to the resource's document; the ids
    // were copied into strings and outlive it.
    cache->ReleaseResource(resource);
}

// --- levels ---

void CRunnerPlayer::StoreBetterStars(std::vector<int>& stars, int level, int value)
{
    // The list may be the main or the bonus one; its size is the level count plus 1, hence the
    // minus 1 in the message.
    if (level < 0 || level >= static_cast<int>(stars.size()))
    {
        TVZ::PrintError("Level %d is outside the chapter of %d levels; its stars are not kept", level,
                        static_cast<int>(stars.size()) - 1);
        return;
    }
    // With 2 stars stored, a result of 1 changes nothing and a result of 3 replaces it. The
    // initial -1 lets a result of 0 stars count as a result too.
    if (value > stars[level])
        stars[level] = value;
    RecountThreeStarLevels();
    SaveProfile();
}

void CRunnerPlayer::SetLevelStars(int level, int stars)
{
    StoreBetterStars(CurrentMode().mainStars, level, stars);
}

void CRunnerPlayer::SetLevelStarsGV(int level, int stars)
{
    StoreBetterStars(CurrentMode().bonusStars, level, stars);
}

// Rebuilds the count of "trophy_30" from the current mode's stars instead of adding to it, so
// replaying a level cannot count it twice. For example, four main and two bonus levels with 3
// stars give 6. A finished trophy keeps its count. The batch joins the saves that the separate
// ProgressTrophy calls ask for.
void CRunnerPlayer::RecountThreeStarLevels()
{
    CSaveBatch batch(*this);
    STrophyProgress& trophy = TrophyEntry("trophy_30");
    if (!trophy.done)
        trophy.count = 0;
    // Copies: the progress below may save, never change the stars.
    const std::vector<int> main = CurrentMode().mainStars;
    const std::vector<int> bonus = CurrentMode().bonusStars;
    // Both limits are needed: the chapter constant caps what counts towards the trophy, and the
    // list size guards the index when the configuration has fewer levels.
    for (int level = 1; level <= MAIN_CHAPTER_LEVELS && level < static_cast<int>(main.size()); ++level)
    {
        if (main[level] == 3)
            ProgressTrophy("trophy_30", 1);
    }
    for (int level = 1; level <= BONUS_CHAPTER_LEVELS && level < static_cast<int>(bonus.size()); ++level)
    {
        if (bonus[level] == 3)
            ProgressTrophy("trophy_30", 1);
    }
}

int CRunnerPlayer::GetLevelStars(int level) const
{
    const std::vector<int>& stars = CurrentMode().mainStars;
    return level >= 0 && level < static_cast<int>(stars.size()) ? stars[level] : -1;
}

int CRunnerPlayer::GetLevelStarsGV(int level) const
{
    const std::vector<int>& stars = CurrentMode().bonusStars;
    return level >= 0 && level < static_cast<int>(stars.size()) ? stars[level] : -1;
}

// Expects at least count + 1 elements. A result on the last level settles the answer even if there
// are gaps before it; otherwise the level before the first gap is returned. Levels 1 to 5 with 3,
// 2, -1, 1, -1 give 2, and a gap at level 1 gives 0.
int CRunnerPlayer::LastOpenedLevel(const std::vector<int>& stars, int count) const
{
    if (stars[count] != -1)
        return count;
    for (int level = 1; level <= count; ++level)
    {
        if (stars[level] == -1)
            return std::max(0, level - 1);
    }
    // Reached only with a count of 0, because for larger counts the loop stops at the last level
    // at the latest.
    return count;
}

int CRunnerPlayer::GetLastOpenedLevel() const
{
    return LastOpenedLevel(CurrentMode().mainStars, m_LevelsCount);
}

int CRunnerPlayer::GetLastOpenedLevelGV() const
{
    return LastOpenedLevel(CurrentMode().bonusStars, m_LevelsCountGV);
}

// With 45 levels, a mode whose level 45 is still -1 yields at most 44, so only a result on the
// last level itself satisfies the comparison.
bool CRunnerPlayer::IsLastLevelOpenedInAnyMode() const
{
    return std::any_of(m_Modes.begin(), m_Modes.end(), [this](const SModeProgress& mode) {
        return LastOpenedLevel(mode.mainStars, m_LevelsCount) >= m_LevelsCount;
    });
}

// --- trophies ---

STrophyProgress& CRunnerPlayer::TrophyEntry(const std::string& id)
{
    auto& trophies = CurrentMode().trophies;
    auto it = trophies.find(id);
    // An id without an entry gets one with need 0. Adding to a std::map leaves references to other
    // entries valid, which ProgressTrophy depends on when its nested call adds an entry.
    if (it == trophies.end())
        it = trophies.emplace(id, STrophyProgress{id, 0, 0, false, false}).first;
    return it->second;
}

const std::map<std::string, STrophyProgress>& CRunnerPlayer::GetTrophies(EGameMode mode) const
{
    return m_Modes[ModeIndex(mode)].trophies;
}

// Works on the current mode only. With a need of 5 and a count of 4, an advance of 1 completes the
// trophy; later calls for it return early.
void CRunnerPlayer::ProgressTrophy(const std::string& id, int n)
{
    if (!IsLargerEdition())
        return;
    STrophyProgress& trophy = TrophyEntry(id);
    if (trophy.done)
        return;
    trophy.count = AddClamped(trophy.count, n);
    if (trophy.count >= trophy.need)
    {
        // Must be set before the nested call: when "trophy_29" itself completes, that call finds
        // it done and returns instead of recursing without end. If the nested call completes
        // "trophy_29", its notice is handed over ahead of this trophy's.
        trophy.done = true;
        ProgressTrophy("trophy_29", 1);
        OnTrophyCompleted(trophy);
    }
    SaveProfile();
}

void CRunnerPlayer::ResetTrophyProgress(const std::string& id)
{
    STrophyProgress& trophy = TrophyEntry(id);
    if (!trophy.done)
        trophy.count = 0;
}

void CRunnerPlayer::OnTrophyCompleted(const STrophyProgress& trophy)
{
    if (!IsLargerEdition())
        return;
    // Without a notice object the completion is not queued either; the trophy is still marked
    // done.
    ITrophyNotice* notice = CGameServices::GetTrophyNotice();
    if (!notice)
        return;
    if (notice->IsShowing())
    {
        // The queue holds copies, so a later reset or change of mode does not affect waiting
        // notices.
        m_PendingTrophies.push_back(trophy);
        return;
    }
    notice->ShowTrophy(trophy.id);
}

void CRunnerPlayer::ShowNextQueuedTrophy()
{
    ITrophyNotice* notice = CGameServices::GetTrophyNotice();
    if (!IsLargerEdition() || m_PendingTrophies.empty() || !notice)
        return;
    // Copied because pop_front destroys the front element. The checks above come first, so an
    // entry stays queued while no notice object exists.
    const STrophyProgress next = m_PendingTrophies.front();
    m_PendingTrophies.pop_front();
    notice->ShowTrophy(next.id);
}

// --- craft potions and finds ---

void CRunnerPlayer::CompleteCraftPotion(unsigned int n)
{
    // The parameter is unsigned, so a negative number passed in turns into a huge one and is
    // refused here too.
    if (n >= CRAFT_POTIONS)
        return;
    std::array<bool, CRAFT_POTIONS>& potions = CurrentMode().craftPotions;
    potions[n] = true;
    // Saved before the trophy is considered, because ProgressTrophy returns without saving when
    // the larger edition is off or the trophy is done.
    SaveProfile();
    if (std::all_of(potions.begin(), potions.end(), [](bool made) { return made; }))
        ProgressTrophy("trophy_22", 1);
}

bool CRunnerPlayer::IsCraftPotionComplete(unsigned int n) const
{
    return n < CRAFT_POTIONS && CurrentMode().craftPotions[n];
}

// Shared path of cats and princesses; the member pointer picks the list inside the current mode's
// record. A repeated id ends at once, with no progress, sound or message.
void CRunnerPlayer::FoundPicture(std::vector<std::string> SModeProgress::*list, const char* trophy,
                                 const char* titleKey, const char* textKey, const std::string& id)
{
    if (Contains(CurrentMode().*list, id))
        return;
    // One save at the end, with the new find in it.
    CSaveBatch batch(*this);
    ProgressTrophy(trophy, 1);
    int need = 0, count = 0;
    // Looks the trophy up with find rather than TrophyEntry, so no entry is added; without one
    // both numbers stay 0 and the method returns before the message.
    const auto& trophies = CurrentMode().trophies;
    if (auto it = trophies.find(trophy); it != trophies.end())
    {
        need = it->second.need;
        count = it->second.count;
    }
    (CurrentMode().*list).push_back(id);
    SaveProfile();
    if (count >= need)
        return; // the trophy's own notice tells it
    CGameServices::PlaySound(NOTICE_SOUND);
    using TVZ::tarvel::ui::CWidgetServices;
    std::wstring text = CWidgetServices::GetText(textKey);
    // With a count of 4 and a need of 10, %s in the text becomes 4 and %v becomes 10.
    text = ReplaceInWString(text, L"%s", IntToWString(count), false);
    text = ReplaceInWString(text, L"%v", IntToWString(need), false);
    if (IFindNotices* notices = CGameServices::GetFindNotices())
        notices->ShowMessage(CWidgetServices::GetText(titleKey), text);
}

void CRunnerPlayer::FoundCat(const std::string& id)
{
    FoundPicture(&SModeProgress::foundCats, "trophy_19", "dialog_new_trophy_cat_title",
                 "dialog_new_trophy_cat_text", id);
}

void CRunnerPlayer::FoundPrincess(const std::string& id)
{
    FoundPicture(&SModeProgress::foundPrincesses, "trophy_20", "dialog_new_trophy_princess_title",
                 "dialog_new_trophy_princess_text", id);
}

// Unlike the pictures, stickers advance no trophy, so this method has to ask for the save itself.
void CRunnerPlayer::FoundSticker(const std::string& id)
{
    int found = 0, total = 0;
    if (!RecordNoticedFind(CurrentMode().foundStickers, id, "gv_stickers_count", found, total))
        return;
    if (IFindNotices* notices = CGameServices::GetFindNotices())
        notices->ShowSticker(id, found, total);
    SaveProfile();
}

void CRunnerPlayer::FoundCollectionItem(const std::string& id)
{
    int found = 0, total = 0;
    if (!RecordNoticedFind(CurrentMode().foundCollection, id, "gv_collection_count", found, total))
        return;
    if (IFindNotices* notices = CGameServices::GetFindNotices())
        notices->ShowCollection(found, total);
    SaveProfile();
}

bool CRunnerPlayer::IsStickerFound(const std::string& id) const
{
    return Contains(CurrentMode().foundStickers, id);
}

bool CRunnerPlayer::IsCollectionItemFound(const std::string& id) const
{
    return Contains(CurrentMode().foundCollection, id);
}

// --- boosters ---

const std::string& CRunnerPlayer::GetWornBooster(int slot) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return slot >= 0 && slot < BOOSTER_SLOTS ? m_WornBoosters[slot] : none;
}

// Changes only the memory; WearBooster is the variant that also saves.
void CRunnerPlayer::SetWornBooster(int slot, const std::string& id)
{
    if (slot < 0 || slot >= BOOSTER_SLOTS)
    {
        TVZ::PrintError("Body slot %d does not exist; the booster %s is not worn", slot, id.c_str());
        return;
    }
    m_WornBoosters[slot] = id;
}

void CRunnerPlayer::WearBooster(int slot, const std::string& id)
{
    if (slot < 0 || slot >= BOOSTER_SLOTS)
    {
        // Passed on just for its error line; returning here avoids a save when nothing changed.
        SetWornBooster(slot, id);
        return;
    }
    m_WornBoosters[slot] = id;
    SaveProfile();
}

void CRunnerPlayer::TakeOffBooster(const std::string& id)
{
    bool changed = false;
    for (std::string& worn : m_WornBoosters)
    {
        // Free slots hold an empty string, so an empty id would match each of them and cause a
        // needless save.
        if (!id.empty() && worn == id)
        {
            worn.clear();
            changed = true;
        }
    }
    if (changed)
        SaveProfile();
}

// The wish is cleared before saving, so a batch that ends later does not repeat it. Without a
// players manager the request is dropped.
void CRunnerPlayer::SaveProfile()
{
    if (m_SaveBatches > 0)
    {
        m_SaveWanted = true;
        return;
    }
    m_SaveWanted = false;
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->SaveCurrent();
}

// --- the document ---

void CRunnerPlayer::Save(pugi::xml_node document)
{
    CBasePlayer::Save(document);
    CProfileFormat::Write(*this, document);
}

void CRunnerPlayer::Load(pugi::xml_node document)
{
    CBasePlayer::Load(document);
    CProfileFormat::Read(*this, document);
}
