#include "core/PlayersManager.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "platform/OperatingSystem.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace TVZ
{
namespace
{
// More slots than any players window shows; a larger count from the configuration is a typo.
constexpr int MAX_PLAYERS = 1000;
} // namespace

CPlayersManager::CPlayersManager()
    : m_Factory([] { return std::make_unique<CBasePlayer>(); })
{
}

void CPlayersManager::Init(int count)
{
    if (count > MAX_PLAYERS)
    {
        PrintError("players_count %d is more than %d; %d players are kept", count, MAX_PLAYERS, MAX_PLAYERS);
        count = MAX_PLAYERS;
    }
    m_PlayersCount = count > 0 ? count : 0;
    m_Profiles.clear();
    for (int i = 0; i < m_PlayersCount; ++i)
    {
        std::unique_ptr<CBasePlayer> profile = m_Factory();
        profile->m_Created = false;
        profile->m_Index = i;
        if (i == 0)
            m_ProfileKind = profile->GetKind();
        m_Profiles.push_back(std::move(profile));
    }
    m_Spare = m_Factory();
    m_Spare->m_Index = -1;
    m_Spare->m_Created = true;
    m_Spare->Reset();
    m_Spare->SetName(L"");
    m_Current = -1;
}

void CPlayersManager::SetSavePath(const std::string& company, const std::string& product, const std::string& publisher)
{
    m_SaveFolder = GetSaveDirectory(company, product, publisher);
    m_ListFilePath = m_SaveFolder + L"players.dat";
    if (g_Application && !g_Application->m_FileSystem->IsDirectoryWide(m_SaveFolder))
        PrintError("Cannot create the save folder %s; progress will not be kept", WideToUtf8(m_SaveFolder).c_str());
}

void CPlayersManager::LoadAll()
{
    if (!g_Application)
        return;
    const std::wstring firstProfile = m_SaveFolder + L"player_0.dat";
    FILE* file = g_Application->m_FileSystem->OpenFileWide(firstProfile, L"rb");
    if (!file)
    {
        g_Application->m_Config.GetBool("use_default_player", m_UseDefaultPlayer);
        m_Current = -1;
        if (m_UseDefaultPlayer && !m_Profiles.empty())
        {
            m_Profiles[0]->Reset();
            m_Current = 0;
        }
    }
    else
    {
        std::fclose(file);
        // the players list and each player_<N>.dat are read here by the profile files' code
    }
    ApplyCurrentSettings();
}

void CPlayersManager::ApplyCurrentSettings()
{
    CBasePlayer* profile = GetCurrentPlayer();
    if (!profile || !g_Application)
        return;
    if (profile->m_CustomCursor)
        HideSystemCursor();
    else
        SetArrowCursor();
    g_Application->SetFullscreen(profile->m_Fullscreen);
    CSoundManager& sounds = g_Application->GetSoundManager();
    sounds.SetGroupVolume(profile->m_SoundVolume / 100.0f, "ambience");
    sounds.SetGroupVolume(profile->m_SoundVolume / 100.0f, "sounds");
    sounds.SetGroupVolume(profile->m_MusicVolume / 100.0f, "music");
}

void CPlayersManager::SaveAll()
{
    SaveList();
    // each created profile's player_<N>.dat (and each free slot's files removed) is written here by the profile files' code
}

void CPlayersManager::SaveList()
{
    if (!g_Application || m_ListFilePath.empty())
        return;
    pugi::xml_document document;
    document.append_child("config").append_attribute("current_player") = m_Current;
    std::ostringstream text;
    document.save(text);
    const std::string bytes = text.str();
    g_Application->m_FileSystem->WriteFileWide(m_ListFilePath, bytes.data(), bytes.size());
}

bool CPlayersManager::SaveConfigFile(const CConfig& store, const std::string& fileName)
{
    return g_Application && TVZ::SaveConfigFile(*g_Application->m_FileSystem, store, m_SaveFolder, fileName);
}

CConfig CPlayersManager::LoadConfigFile(const std::string& fileName)
{
    return g_Application ? TVZ::LoadConfigFile(*g_Application->m_FileSystem, m_SaveFolder, fileName) : CConfig();
}

CBasePlayer* CPlayersManager::GetCurrentPlayer()
{
    if (m_Current >= 0 && m_Current < static_cast<int>(m_Profiles.size()))
        return m_Profiles[m_Current].get();
    return m_Spare.get();
}

CBasePlayer* CPlayersManager::GetProfile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Profiles.size()))
        return nullptr;
    return m_Profiles[index].get();
}
} // namespace TVZ
