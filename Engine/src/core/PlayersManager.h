#pragma once

#include "core/BasePlayer.h"
#include "core/Config.h"
#include "core/FileWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TVZ
{
// The players: a fixed list of profile slots, the spare profile that stands in while no
// player is current, the current index and the save folder with the profile files.
//
// Files of the save folder: "players.dat" (plain XML, the current index), and per slot N
// "player_N.dat" (the profile document, scrambled, every stored byte 10 written as 13 10) with
// "player_N.dat.size" (its stored length, 4 bytes little-endian). A profile is written as a
// pair: first its length into "player_N.dat.size.new", then the document, then the length file;
// a start that finds the pair mismatched but the pending length matching completes the pair,
// so a write stopped at any moment leaves the old or the new profile.
class CPlayersManager
{
public:
    using ProfileFactory = std::function<std::unique_ptr<CBasePlayer>()>;

    CPlayersManager();
    // Writes what waits to be written.
    ~CPlayersManager();
    CPlayersManager(const CPlayersManager&) = delete;
    CPlayersManager& operator=(const CPlayersManager&) = delete;

    // The game's profile class: every slot made by Init comes from this factory.
    void SetProfileFactory(ProfileFactory factory) { m_Factory = std::move(factory); }

    // Makes count free slots (index i, not created) and the spare profile (index -1,
    // created, reset, empty name). A count of 0 or less gives only the spare profile.
    void Init(int count);
    // Builds the save folder from the three names and keeps the path of "players.dat" in it.
    void SetSavePath(const std::string& company, const std::string& product, const std::string& publisher);
    // Reads the profiles of the save folder and applies the current profile's settings.
    void LoadAll();
    // Writes the current-player file and the file of every created profile; removes the files
    // of the free slots. Returns once they are written.
    void SaveAll();
    // Writes the current-player file and the current profile (after every change of progress).
    // Progress made while no player is current makes the spare profile a player of the first
    // free slot, under the default name.
    void SaveCurrent();
    // "players.dat": the current index.
    void SaveList();
    void LoadList();
    // On: the files are written by a thread of their own (in the order of the saves), so that
    // the saves made during play do not hold up a frame; reads, SaveAll and the configuration
    // files wait until everything given before is written. Off (the start): at once; switching
    // off writes what waits.
    void SetWritesInBackground(bool on);
    bool GetWritesInBackground() const { return m_WritesInBackground; }
    // Returns once every profile file handed over is written.
    void FinishWrites();
    // A new player in the first free slot, with the current player's settings; it becomes
    // current and everything is saved. Nothing happens when every slot is taken.
    void AddPlayer(const std::wstring& name);
    // Frees the slot, moves it to the end of the list (the players behind it move up) and saves.
    void DeletePlayer(int index);
    // Whether a created player (other than the current one, when asked) has this name,
    // letter case aside.
    bool IsNameTaken(bool skipCurrent, const std::wstring& name);
    // The current profile, or the spare profile while none is chosen.
    CBasePlayer* GetCurrentPlayer();

    // A configuration file of the save folder, scrambled (the rate prompt's settings).
    bool SaveConfigFile(const CConfig& store, const std::string& fileName);
    CConfig LoadConfigFile(const std::string& fileName);

    int GetPlayersCount() const { return m_PlayersCount; }
    CBasePlayer* GetProfile(int index);
    // The number of created profiles (they fill the first places of the list).
    int GetCreatedCount() const;
    // The path of a slot's profile file.
    std::wstring GetProfilePath(int slot) const;

    // The stored form of a profile document: every byte scrambled with the save folder's key,
    // then every resulting byte 10 stored as 13 10. Decoding drops a 13 right before a 10 and
    // unscrambles.
    static std::string EncodeProfile(const std::string& document);
    static std::string DecodeProfile(const std::string& stored);
    // The name as IsNameTaken compares it, the same in every locale: A-Z, the Latin-1 capitals
    // and the Cyrillic capitals U+0400-U+042F lowered.
    static std::wstring ToLowerCyrillic(const std::wstring& name);

    int m_PlayersCount = 0;
    int m_Current = -1;
    std::wstring m_SaveFolder; // ends with "/"
    std::wstring m_ListFilePath;
    std::vector<std::unique_ptr<CBasePlayer>> m_Profiles;
    bool m_UseDefaultPlayer = false;
    std::unique_ptr<CBasePlayer> m_Spare;
    int m_ProfileKind = 0; // what the first profile's GetKind reports

private:
    void ApplyCurrentSettings();
    // Reads slot i's files into its profile; false when its profile file does not open.
    bool LoadProfile(int slot);
    // The length a length file holds; none when it does not open.
    std::optional<int64_t> ReadStoredLength(const std::wstring& path) const;
    // Keeps a profile file that loads as a reset or damaged profile beside the others under a
    // new name, and says so with the note (its "%s" the new name).
    void KeepRefusedProfile(const std::wstring& path, const char* note);
    void WriteProfile(int slot);
    void DeleteProfileFiles(int slot);
    // Moves the created profiles to the first places after a start found gaps between them.
    bool CloseGaps();
    // The spare profile becomes the player of the first free slot; false when there is none.
    bool AdoptSpare();
    void Renumber();

    // Writes the files of a target (a slot, the list) now or on the writer's thread.
    void RunFileJob(const std::string& target, CFileWriter::Job job);

    ProfileFactory m_Factory;
    bool m_SpareUnsavedTold = false;
    bool m_WritesInBackground = false;
    CFileWriter m_Writer;
};
} // namespace TVZ
