#pragma once

#include "level/GameSounds.h"

#include <string>
#include <vector>

// The game's sound calls, written down as "play <name>", "stop <name>", "stop group <group>",
// "volume <group> <volume>" and "load <path>"; a sound is "playing" from its play to its stop.
// The names played and stopped also go to the lists given, when there are any.
class RecordingSounds : public IGameSounds
{
public:
    RecordingSounds() = default;
    RecordingSounds(std::vector<std::string>* played, std::vector<std::string>* stopped)
        : m_Played(played), m_Stopped(stopped)
    {
    }

    void Play(const std::string& name) override;
    void Stop(const std::string& name) override;
    bool IsPlaying(const std::string& name) override;
    void StopGroup(const std::string& group) override;
    void SetGroupVolume(float volume, const std::string& group) override;
    void LoadSounds(const std::string& path) override;

    std::vector<std::string> calls;
    std::vector<std::string> playing;

private:
    std::vector<std::string>* m_Played = nullptr;
    std::vector<std::string>* m_Stopped = nullptr;
};
