#pragma once

#include "core/BasePlayer.h"
#include "core/Config.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TVZ
{
// The players: a fixed list of profile slots, the spare profile that stands in while no
// player is current, the current index and the save folder.
class CPlayersManager
{
public:
    using ProfileFactory = std::function<std::unique_ptr<CBasePlayer>()>;

    CPlayersManager();

    // The game's profile class: every slot made by Init comes from this factory.
    void SetProfileFactory(ProfileFactory factory) { m_Factory = std::move(factory); }

    // Makes count free slots (index i, not created) and the spare profile (index -1,
    // created, reset, empty name). A count of 0 or less gives only the spare profile.
    void Init(int count);
    // Builds the save folder from the three names and keeps the path of "players.dat" in it.
    void SetSavePath(const std::string& company, const std::string& product, const std::string& publisher);
    // Reads the profiles of the save folder and applies the current profile's settings.
    void LoadAll();
    // Writes the current-player file and the file of every created profile.
    void SaveAll();
    // The current profile, or the spare profile while none is chosen.
    CBasePlayer* GetCurrentPlayer();

    // A configuration file of the save folder, scrambled (the rate prompt's settings).
    bool SaveConfigFile(const CConfig& store, const std::string& fileName);
    CConfig LoadConfigFile(const std::string& fileName);

    int GetPlayersCount() const { return m_PlayersCount; }
    CBasePlayer* GetProfile(int index);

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
    void SaveList();

    ProfileFactory m_Factory;
};
} // namespace TVZ
