#pragma once

#include <string>

class IGameSounds;

namespace TVZ
{
class CConfig;
class CInputState;
class CPlayersManager;
class CResourceManager;
class ITimeManager;
} // namespace TVZ

// The engine services that game code reads: the application's own, unless a test (or a tool)
// put others in their place. Each may be absent (null) when there is no application. Texts,
// pictures and the path map are reached through TVZ::tarvel::ui::CWidgetServices; every sound the
// game code plays, stops or loads goes through GetSounds (the engine's own widgets, buttons and
// windows, play theirs through CWidgetServices).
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
    // Plays / stops a sound of the loaded lists by name; an empty or unknown name, or no sounds, does nothing.
    static void PlaySound(const std::string& name);
    static void StopSound(const std::string& name);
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
    // A line of the log file (nothing while the log is closed).
    static void WriteLog(const std::string& line);

    // Replacements; null goes back to the application's service.
    static void SetConfig(TVZ::CConfig* config);
    static void SetInput(TVZ::CInputState* input);
    static void SetResources(TVZ::CResourceManager* cache);
    static void SetClock(TVZ::ITimeManager* clock);
    static void SetPlayers(TVZ::CPlayersManager* players);
    static void SetSounds(IGameSounds* sounds);
    // Every replacement dropped.
    static void Reset();
};
