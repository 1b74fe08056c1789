/*
 * Hands game code its engine services through static calls. For configuration, input, clock,
 * players, sounds and display, a replacement pointer is tried first, then g_Application, and null
 * comes back when neither is there. Two small adapters give the application's sound manager and
 * window the interfaces that callers use. Calls such as PlaySound, GetConfigInt and
 * GetMilliseconds go through these getters, so a replacement reaches them too. Replacements and
 * links are atomic raw pointers in two function-local statics, and nothing here owns what they
 * point at.
 */
#include "level/GameServices.h"

#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "level/GameDisplay.h"
#include "level/GameSounds.h"
#include "managers/ScenesManager.h"
#include "platform/OperatingSystem.h"
#include "script/LuaManager.h"
#include "ui/WidgetServices.h"

#include <atomic>

namespace
{
// A null member means no replacement. Each pointer is atomic by itself, so another thread reads
// either the old or the new one, but the group does not change as one, and the lifetime of the
// objects is not guarded.
struct SReplacements
{
    std::atomic<TVZ::CConfig*> config{nullptr};
    std::atomic<TVZ::CInputState*> input{nullptr};
    std::atomic<TVZ::ITimeManager*> clock{nullptr};
    std::atomic<TVZ::CPlayersManager*> players{nullptr};
    std::atomic<IGameSounds*> sounds{nullptr};
    std::atomic<IGameDisplay*> display{nullptr};
};

// The links to the areas above, set once by their registrations.
struct SLinks
{
    std::atomic<IGameScriptApi*> scriptApi{nullptr};
    std::atomic<ITrophyNotice*> trophyNotice{nullptr};
    std::atomic<IFindNotices*> findNotices{nullptr};
    std::atomic<ICollectiblesDisplay*> collectibles{nullptr};
    std::atomic<IMusicPlayer*> music{nullptr};
    std::atomic<ISnippetEditor*> snippetEditor{nullptr};
    std::atomic<IComicsRunner*> comicsRunner{nullptr};
};

// The application's sound manager behind the game's sound calls.
class CApplicationSounds : public IGameSounds
{
public:
    void Play(const std::string& name) override { Manager().Play(name); }
    void Stop(const std::string& name) override { Manager().Stop(name); }
    bool IsPlaying(const std::string& name) override { return Manager().IsPlaying(name); }
    void StopGroup(const std::string& group) override { Manager().StopGroup(group); }
    void SetGroupVolume(float volume, const std::string& group) override { Manager().SetGroupVolume(volume, group); }
    void LoadSounds(const std::string& path) override { Manager().LoadSounds(path); }

private:
    // Looks the manager up at each call, so no reference to it is kept. It needs a live
    // g_Application, which is why GetSounds gives this adapter out only while there is one.
    static TVZ::CSoundManager& Manager() { return g_Application->GetSoundManager(); }
};

// The application's window behind the game's display calls.
class CApplicationDisplay : public IGameDisplay
{
public:
    bool IsFullscreen() override { return g_Application->m_Fullscreen; }
    void SetFullscreen(bool on) override { g_Application->SetFullscreen(on); }
    void UseOwnCursor(bool own) override
    {
        if (own)
            TVZ::HideSystemCursor();
        else
            TVZ::SetArrowCursor();
    }
    TVZ::Vector GetScreenSize() override { return g_Application->m_SystemInfo.GetScreenSize(); }
};

SReplacements& Replacements()
{
    // Built on first use, so a setter that runs during the start-up of another file's static
    // objects already finds it. The language makes this first construction thread-safe.
    static SReplacements replacements;
    return replacements;
}

SLinks& Links()
{
    static SLinks links;
    return links;
}
} // namespace

TVZ::CConfig* CGameServices::GetConfig()
{
    // One load serves both the test and the result; with two loads, a SetConfig(nullptr) in
    // between could turn a passed test into a null result.
    if (TVZ::CConfig* config = Replacements().config.load())
        return config;
    return g_Application ? &g_Application->GetConfig() : nullptr;
}

TVZ::CInputState* CGameServices::GetInput()
{
    if (TVZ::CInputState* input = Replacements().input.load())
        return input;
    return g_Application ? &g_Application->m_InputState : nullptr;
}

TVZ::CResourceManager* CGameServices::GetResources()
{
    // This replacement has no member in SReplacements: getting and setting both go to
    // CWidgetServices, so a cache set here changes what the widgets read as well.
    return TVZ::tarvel::ui::CWidgetServices::GetResources();
}

TVZ::ITimeManager* CGameServices::GetClock()
{
    if (TVZ::ITimeManager* clock = Replacements().clock.load())
        return clock;
    return g_Application ? g_Application->GetTimeManager() : nullptr;
}

TVZ::CPlayersManager* CGameServices::GetPlayers()
{
    if (TVZ::CPlayersManager* players = Replacements().players.load())
        return players;
    return g_Application ? &g_Application->GetPlayersManager() : nullptr;
}

IGameSounds* CGameServices::GetSounds()
{
    if (IGameSounds* sounds = Replacements().sounds.load())
        return sounds;
    // The adapter holds no state, so a single object serves every caller. The application is
    // tested again at each call, so callers should ask again instead of keeping the pointer beyond
    // the application's life.
    static CApplicationSounds application;
    return g_Application ? &application : nullptr;
}

IGameDisplay* CGameServices::GetDisplay()
{
    if (IGameDisplay* display = Replacements().display.load())
        return display;
    static CApplicationDisplay application;
    return g_Application ? &application : nullptr;
}

void CGameServices::PlaySound(const std::string& name)
{
    IGameSounds* sounds = GetSounds();
    if (sounds && !name.empty())
        sounds->Play(name);
}

void CGameServices::StopSound(const std::string& name)
{
    IGameSounds* sounds = GetSounds();
    if (sounds && !name.empty())
        sounds->Stop(name);
}

TVZ::CLuaManager& CGameServices::GetScripts()
{
    return TVZ::CLuaManager::GetInstance();
}

TVZ::tarvel::managers::CScenesManager& CGameServices::GetScenes()
{
    return TVZ::tarvel::managers::CScenesManager::GetInstance();
}

std::string CGameServices::GetDataFolder()
{
    return g_Application ? TVZ::WideToUtf8(g_Application->m_SystemInfo.GetDataFolder()) : std::string();
}

void CGameServices::Quit()
{
    if (g_Application)
        g_Application->Quit();
}

int CGameServices::GetConfigInt(const char* key, int fallback)
{
    // GetInt writes into the by-value parameter when the key is found and otherwise leaves it
    // alone, so the same variable is the result: with a fallback of 4, a stored 8 gives 8 and a
    // missing key gives 4.
    if (const TVZ::CConfig* config = GetConfig())
        config->GetInt(key, fallback);
    return fallback;
}

bool CGameServices::GetConfigBool(const char* key, bool fallback)
{
    // A stored false wins over a fallback of true, because only a missing key leaves the parameter
    // as it was.
    if (const TVZ::CConfig* config = GetConfig())
        config->GetBool(key, fallback);
    return fallback;
}

float CGameServices::GetConfigFloat(const char* key, float fallback)
{
    if (const TVZ::CConfig* config = GetConfig())
        config->GetFloat(key, fallback);
    return fallback;
}

std::string CGameServices::GetConfigString(const char* key, const std::string& fallback)
{
    // The fallback is a const reference here, so GetString needs a copy that it can write to.
    std::string value = fallback;
    if (const TVZ::CConfig* config = GetConfig())
        config->GetString(key, value);
    return value;
}

bool CGameServices::HasConfigBool(const std::string& key)
{
    const TVZ::CConfig* config = GetConfig();
    return config && config->GetBools().count(key) != 0;
}

bool CGameServices::IsKeyDown(int key)
{
    const TVZ::CInputState* input = GetInput();
    return input && input->IsKeyDown(key);
}

double CGameServices::GetMilliseconds()
{
    TVZ::ITimeManager* clock = GetClock();
    return clock ? clock->GetCurrentTime() : 0.0;
}

bool CGameServices::DirectoryExists(const std::string& path)
{
    return g_Application && g_Application->m_FileSystem && g_Application->m_FileSystem->DirectoryExists(path);
}

bool CGameServices::FileExists(const std::string& path)
{
    // The tests are the reverse of those in DirectoryExists: a missing application or file system
    // ends the expression with true before the pointer is used.
    return !g_Application || !g_Application->m_FileSystem || g_Application->m_FileSystem->FileExists(path);
}

void CGameServices::WriteLog(const std::string& line)
{
    if (g_Application)
        g_Application->GetLog().WriteLine(line);
}

void CGameServices::SetConfig(TVZ::CConfig* config)
{
    // Only the pointer is kept. The caller still owns the object and must keep it alive until
    // another pointer or null is set.
    Replacements().config.store(config);
}

void CGameServices::SetInput(TVZ::CInputState* input)
{
    Replacements().input.store(input);
}

void CGameServices::SetResources(TVZ::CResourceManager* cache)
{
    TVZ::tarvel::ui::CWidgetServices::SetResources(cache);
}

void CGameServices::SetClock(TVZ::ITimeManager* clock)
{
    Replacements().clock.store(clock);
}

void CGameServices::SetPlayers(TVZ::CPlayersManager* players)
{
    Replacements().players.store(players);
}

void CGameServices::SetSounds(IGameSounds* sounds)
{
    Replacements().sounds.store(sounds);
}

void CGameServices::SetDisplay(IGameDisplay* display)
{
    Replacements().display.store(display);
}

void CGameServices::Reset()
{
    // These are separate stores, so a getter on another thread may meanwhile find some services
    // still replaced and others not. Call this before the replacement objects are destroyed.
    SetSounds(nullptr);
    SetDisplay(nullptr);
    SetConfig(nullptr);
    SetInput(nullptr);
    SetResources(nullptr);
    SetClock(nullptr);
    SetPlayers(nullptr);
}

IGameScriptApi* CGameServices::GetScriptApi()
{
    return Links().scriptApi.load();
}

void CGameServices::SetScriptApi(IGameScriptApi* api)
{
    // A later call overwrites the earlier link. Since Reset does not clear links, an implementer
    // that is destroyed earlier than its users must be unset here with null.
    Links().scriptApi.store(api);
}

ITrophyNotice* CGameServices::GetTrophyNotice()
{
    return Links().trophyNotice.load();
}

void CGameServices::SetTrophyNotice(ITrophyNotice* notice)
{
    Links().trophyNotice.store(notice);
}

IFindNotices* CGameServices::GetFindNotices()
{
    return Links().findNotices.load();
}

void CGameServices::SetFindNotices(IFindNotices* notices)
{
    Links().findNotices.store(notices);
}

ICollectiblesDisplay* CGameServices::GetCollectibles()
{
    return Links().collectibles.load();
}

void CGameServices::SetCollectibles(ICollectiblesDisplay* collectibles)
{
    Links().collectibles.store(collectibles);
}

IMusicPlayer* CGameServices::GetMusic()
{
    return Links().music.load();
}

void CGameServices::SetMusic(IMusicPlayer* music)
{
    Links().music.store(music);
}

ISnippetEditor* CGameServices::GetSnippetEditor()
{
    return Links().snippetEditor.load();
}

void CGameServices::SetSnippetEditor(ISnippetEditor* editor)
{
    Links().snippetEditor.store(editor);
}

IComicsRunner* CGameServices::GetComicsRunner()
{
    // Links have no fallback to g_Application, so this is null before registration even while the
    // application runs.
    return Links().comicsRunner.load();
}

void CGameServices::SetComicsRunner(IComicsRunner* runner)
{
    Links().comicsRunner.store(runner);
}
