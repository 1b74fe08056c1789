#pragma once

#include <string>

class ICollectiblesDisplay;
class IFindNotices;
class IGameDisplay;
class IGameScriptApi;
class IGameSounds;
class IMusicPlayer;
class ISnippetEditor;
class IComicsRunner;
class ITrophyNotice;

namespace TVZ
{
class CConfig;
class CInputState;
class CLuaManager;
class CPlayersManager;
class CResourceManager;
class ITimeManager;
} // namespace TVZ
namespace TVZ::tarvel::managers
{
class CScenesManager;
}

// The engine services that game code reads: the application's own, unless a test (or a tool)
// put others in their place. Each may be absent (null) when there is no application. Texts,
// pictures and the path map are reached through TVZ::tarvel::ui::CWidgetServices; every sound the
// game code plays, stops or loads goes through GetSounds (the engine's own widgets, buttons and
// windows play theirs through CWidgetServices).
// It also holds the links through which lower game folders call the areas above them (the
// script API, the trophy and find notices, the music, the outside editor): each area's registration sets
// its link, and a link not set is null.
class CGameServices
{
public:
    // The configuration store ("cheats", "max_workers", "zarvokh_version", ...).
    static TVZ::CConfig* GetConfig();
    // Key flags and the pointer position.
    static TVZ::CInputState* GetInput();
    // The resource cache the data tables are read through (the widgets' cache).
    static TVZ::CResourceManager* GetResources();
    // The game clock.
    static TVZ::ITimeManager* GetClock();
    // The players and their profiles.
    static TVZ::CPlayersManager* GetPlayers();
    // The sound manager's calls (null without an application).
    static IGameSounds* GetSounds();
    // Full screen, the cursor and the screen size (null without an application).
    static IGameDisplay* GetDisplay();
    // Plays / stops a sound of the loaded lists by name; an empty or unknown name, or no sounds, does nothing.
    static void PlaySound(const std::string& name);
    static void StopSound(const std::string& name);
    // The script state and its runner (the engine's one, with or without an application).
    static TVZ::CLuaManager& GetScripts();
    // The scenes, their factories and the root of the widget tree (the engine's one).
    static TVZ::tarvel::managers::CScenesManager& GetScenes();
    // The data folder ("Resources" beside the program), UTF-8, with its final separator; "" without one.
    static std::string GetDataFolder();
    // Ends the program's frame loop once (the application's quit); nothing without an application.
    static void Quit();

    // Typed configuration reads: the default when the store or the key is absent.
    static int GetConfigInt(const char* key, int fallback);
    static bool GetConfigBool(const char* key, bool fallback);
    static float GetConfigFloat(const char* key, float fallback);
    static std::string GetConfigString(const char* key, const std::string& fallback);
    // Whether the store holds a bool entry under the key, whatever its value.
    static bool HasConfigBool(const std::string& key);
    // Whether the key with this virtual-key number is held.
    static bool IsKeyDown(int key);
    // The clock in milliseconds (0 without a clock).
    static double GetMilliseconds();
    // Whether a data folder exists (in the pack or on the disk); false without files.
    static bool DirectoryExists(const std::string& path);
    // Whether a data file exists (in the pack or on the disk); true without files (nothing to ask).
    static bool FileExists(const std::string& path);
    // A line of the log file (nothing while the log is closed).
    static void WriteLog(const std::string& line);

    // Replacements; null goes back to the application's service.
    static void SetConfig(TVZ::CConfig* config);
    static void SetInput(TVZ::CInputState* input);
    static void SetResources(TVZ::CResourceManager* cache);
    static void SetClock(TVZ::ITimeManager* clock);
    static void SetPlayers(TVZ::CPlayersManager* players);
    static void SetSounds(IGameSounds* sounds);
    static void SetDisplay(IGameDisplay* display);
    // Every replacement dropped (the links of the upper areas stay).
    static void Reset();

    // --- links to the areas above ---

    // The game's script API (set by the level play's registration).
    static IGameScriptApi* GetScriptApi();
    static void SetScriptApi(IGameScriptApi* api);
    // The notice of a done trophy (set by the windows' registration).
    static ITrophyNotice* GetTrophyNotice();
    static void SetTrophyNotice(ITrophyNotice* notice);
    // The notices of finds (the front end's windows).
    static IFindNotices* GetFindNotices();
    static void SetFindNotices(IFindNotices* notices);
    // The collectibles window that the strategy guide opens (set by the front end's registration).
    static ICollectiblesDisplay* GetCollectibles();
    static void SetCollectibles(ICollectiblesDisplay* collectibles);
    // The music of the scenes (set by the front end's registration).
    static IMusicPlayer* GetMusic();
    static void SetMusic(IMusicPlayer* music);
    // The outside text editor of the script console (set by the editor's registration).
    static ISnippetEditor* GetSnippetEditor();
    static void SetSnippetEditor(ISnippetEditor* editor);
    // The comics strips of the level scripts (set by the front end's registration).
    static IComicsRunner* GetComicsRunner();
    static void SetComicsRunner(IComicsRunner* runner);
};
