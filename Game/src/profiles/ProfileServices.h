#pragma once

namespace TVZ
{
class CConfig;
class CPlayersManager;
} // namespace TVZ

// The engine services the profiles use beyond the widgets' own: the application's
// configuration and players manager, unless a test put others in their place.
class CProfileServices
{
public:
    // The application's configuration (an empty store without an application).
    static TVZ::CConfig& GetConfig();
    // The application's players manager (null without an application).
    static TVZ::CPlayersManager* GetPlayers();
    // Whether the configuration flag "gv" (the larger edition) is on.
    static bool IsLargerEdition();

    // Replacements; null goes back to the application's.
    static void SetConfig(TVZ::CConfig* config);
    static void SetPlayers(TVZ::CPlayersManager* players);
};
