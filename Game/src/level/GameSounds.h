#pragma once

#include <string>

// The sound calls of the game's scenes and windows: the application's sound manager unless a test
// put another player in its place (CGameServices::SetSounds).
class IGameSounds
{
public:
    // The game's own sounds list; a level's list adds its own names.
    static constexpr const char* GAME_LIST = "xml/sounds.xml";

    virtual ~IGameSounds() = default;

    // Plays a sound of the sound list from its start; an unknown name does nothing.
    virtual void Play(const std::string& name) = 0;
    // Stops and rewinds a sound; an unknown name does nothing.
    virtual void Stop(const std::string& name) = 0;
    // True while the sound plays or is paused.
    virtual bool IsPlaying(const std::string& name) = 0;
    // Stops every sound of a group.
    virtual void StopGroup(const std::string& group) = 0;
    // The volume (0 to 1) of every sound of a group.
    virtual void SetGroupVolume(float volume, const std::string& group) = 0;
    // Adds the sounds of a sound list that are not known yet.
    virtual void LoadSounds(const std::string& path) = 0;
};
