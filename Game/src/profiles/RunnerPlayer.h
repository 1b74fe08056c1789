#pragma once

#include "core/BasePlayer.h"
#include "profiles/GameMode.h"
#include "profiles/TrophyProgress.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The game's player profile: beside the name and settings, the game mode and, per mode, the
// best stars of every level, the trophies, the craft potions and the finds; the worn boosters
// and the first-time flags. Saved as the elements "system" and "runner" of its document (the
// latter's format is CProfileFormat's).
class CRunnerPlayer : public TVZ::CBasePlayer
{
public:
    static constexpr int BOOSTER_SLOTS = 5;
    static constexpr int CRAFT_POTIONS = 3;
    // The chapters' fixed sizes that the three-star recount walks.
    static constexpr int MAIN_CHAPTER_LEVELS = 45;
    static constexpr int BONUS_CHAPTER_LEVELS = 15;
    static constexpr const char* TROPHIES_FILE = "xml/config/trophies.xml";

    // What a profile keeps for each game mode.
    struct SModeProgress
    {
        std::vector<int> mainStars;  // by level number 0 to levels_count; -1 = no result yet
        std::vector<int> bonusStars; // by level number 0 to levels_count_gv
        std::map<std::string, STrophyProgress> trophies; // by id, in byte order
        std::array<bool, CRAFT_POTIONS> craftPotions{};
        std::vector<std::string> foundCats;
        std::vector<std::string> foundPrincesses;
        std::vector<std::string> foundCollection;
        std::vector<std::string> foundStickers;
    };

    // Star arrays sized by the configuration's "levels_count" and "levels_count_gv", all -1;
    // mode relaxed; nothing worn.
    CRunnerPlayer();

    // The current profile of the players manager (null without one).
    static CRunnerPlayer* GetCurrent();
    // "normal", "multiclick", "relaxed"; "undefined mode" for any other value.
    static std::string GetModeName(int mode);

    // A new player: default settings and name, the trophies of the trophy file with count 0.
    // Mode, stars, potions and finds stay.
    void Reset() override;
    // The element "system", then "runner" with every mode's progress.
    void Save(pugi::xml_node document) override;
    // Adds what the document holds to the profile.
    void Load(pugi::xml_node document) override;

    virtual EGameMode GetMode() const { return m_Mode; }
    // A value outside the three modes is refused with an error line.
    virtual void SetMode(EGameMode mode);
    virtual bool IsFirstComicsShowed() const { return m_FirstComicsShowed; }
    virtual void SetFirstComicsShowed(bool shown) { m_FirstComicsShowed = shown; }
    virtual bool IsFirstGVComicsShowed() const { return m_FirstGVComicsShowed; }
    virtual void SetFirstGVComicsShowed(bool shown) { m_FirstGVComicsShowed = shown; }
    virtual bool IsFirstStart() const { return m_FirstStart; }
    virtual void SetFirstStart(bool first) { m_FirstStart = first; }
    virtual bool IsVoicesEnabled() const { return m_Voices; }
    virtual void SetVoicesEnabled(bool enabled) { m_Voices = enabled; }

    // --- levels ---

    // Keeps the better star count of a completed level, recounts "trophy_30" and saves.
    void SetLevelStars(int level, int stars);
    void SetLevelStarsGV(int level, int stars);
    // The stored stars of the current mode; -1 for no result or a level outside the chapter.
    int GetLevelStars(int level) const;
    int GetLevelStarsGV(int level) const;
    // The last level of the chapter with a result before the first gap (the map offers the next).
    int GetLastOpenedLevel() const;
    int GetLastOpenedLevelGV() const;
    // Whether the last main level is reached in any of the three modes.
    bool IsLastLevelOpenedInAnyMode() const;
    int GetLevelsCount() const { return m_LevelsCount; }
    int GetLevelsCountGV() const { return m_LevelsCountGV; }

    // --- trophies (only with "gv" on) ---

    // Advances a trophy; at its need it is done, "trophy_29" advances and the notice shows.
    void ProgressTrophy(const std::string& id, int n);
    // The count back to 0 unless the trophy is done; nothing is saved.
    void ResetTrophyProgress(const std::string& id);
    // Shows the notice of a completed trophy, or queues it while a notice is shown.
    void OnTrophyCompleted(const STrophyProgress& trophy);
    // The trophy notice closed: the oldest queued trophy is shown.
    void ShowNextQueuedTrophy();
    // The current mode's trophies.
    std::map<std::string, STrophyProgress>& GetTrophies() { return CurrentMode().trophies; }
    const std::map<std::string, STrophyProgress>& GetTrophies(EGameMode mode) const;
    int GetTrophiesTotal() const { return m_TrophiesTotal; }
    const std::deque<STrophyProgress>& GetPendingTrophies() const { return m_PendingTrophies; }

    // --- craft potions and finds ---

    // Potion n (0 to 2) of the current mode is made; all three advance "trophy_22".
    void CompleteCraftPotion(unsigned int n);
    bool IsCraftPotionComplete(unsigned int n) const;
    // A cat or a princess picture found: its trophy advances, and a message tells how many.
    void FoundCat(const std::string& id);
    void FoundPrincess(const std::string& id);
    // A sticker or a collection item found: its notice shows (in every edition).
    void FoundSticker(const std::string& id);
    void FoundCollectionItem(const std::string& id);
    bool IsStickerFound(const std::string& id) const;
    bool IsCollectionItemFound(const std::string& id) const;
    const SModeProgress& GetProgress(EGameMode mode) const { return m_Modes[ModeIndex(mode)]; }

    // --- boosters worn on the five body slots (all modes alike) ---

    const std::string& GetWornBooster(int slot) const;
    void SetWornBooster(int slot, const std::string& id);
    // Puts a booster on a body slot and saves the profile at once.
    void WearBooster(int slot, const std::string& id);
    // Takes a booster off every body slot that holds it and saves the profile when one did.
    void TakeOffBooster(const std::string& id);

private:
    // The file format reads and writes the records.
    friend class CProfileFormat;

    // Saves made inside a batch are made once, when the batch ends.
    class CSaveBatch
    {
    public:
        explicit CSaveBatch(CRunnerPlayer& player);
        ~CSaveBatch();
        CSaveBatch(const CSaveBatch&) = delete;
        CSaveBatch& operator=(const CSaveBatch&) = delete;

    private:
        CRunnerPlayer& m_Player;
    };

    static int ModeIndex(int mode) { return mode >= 0 && mode < GAME_MODES_COUNT ? mode : 0; }
    SModeProgress& CurrentMode() { return m_Modes[ModeIndex(m_Mode)]; }
    const SModeProgress& CurrentMode() const { return m_Modes[ModeIndex(m_Mode)]; }
    STrophyProgress& TrophyEntry(const std::string& id);
    void StoreBetterStars(std::vector<int>& stars, int level, int value);
    void RecountThreeStarLevels();
    int LastOpenedLevel(const std::vector<int>& stars, int count) const;
    void ReadTrophiesFile();
    // Saves the current profile through the players manager (or once at the batch's end).
    void SaveProfile();

    // A cat or a princess picture; the strings name its trophy and message texts.
    void FoundPicture(std::vector<std::string> SModeProgress::*list, const char* trophy, const char* titleKey,
                      const char* textKey, const std::string& id);

    EGameMode m_Mode = GAME_MODE_RELAXED;
    bool m_FirstComicsShowed = false;
    bool m_FirstGVComicsShowed = false;
    bool m_FirstStart = true;
    bool m_Voices = true;
    int m_LevelsCount = 0;
    int m_LevelsCountGV = 0;
    std::array<SModeProgress, GAME_MODES_COUNT> m_Modes;
    int m_TrophiesTotal = 0;
    std::array<std::string, BOOSTER_SLOTS> m_WornBoosters;
    std::deque<STrophyProgress> m_PendingTrophies;

    int m_SaveBatches = 0;
    bool m_SaveWanted = false;
};
