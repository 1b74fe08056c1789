#pragma once

// The game's script API as the world's scripts need it: before a path object, a person or the
// level loader runs a script, the script state knows the game's classes. The level play's script
// helper implements it; it is reached through CGameServices::GetScriptApi.
class IGameScriptApi
{
public:
    virtual ~IGameScriptApi() = default;

    // Registers the game's script classes again when the script state is a new one.
    virtual void EnsureRegistered() = 0;
    // At each level start: the level's globals, an empty g_Array, the named persons and objects
    // forgotten.
    virtual void ResetForLevel() = 0;
};
