#pragma once

#include "level/GameSounds.h"

#include <set>
#include <string>
#include <vector>

// The game's sound calls, written down as "play <name>", "stop <name>", "stop group <group>",
// "volume <group> <volume>" and "load <path>"; a sound is "playing" from its play to its stop.
// The names played and stopped also go to the lists given, when there are any. Once names are
// checked, a name played that no sounds list read through it (or allowed) has fails the test:
// the game would play nothing for it.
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
    // Written down, and the names of the shipped list of that path are known from now on.
    void LoadSounds(const std::string& path) override;

    // The names of the shipped sounds list of a path are known, without a call written down.
    void KnowList(const std::string& path);
    // A name of the test's own that counts as known.
    void Allow(const std::string& name);
    // From now on a name played that is not known fails the test.
    void CheckNames();
    // Fails the test when names are checked and this one is not known.
    void ExpectKnown(const std::string& name) const;

    std::vector<std::string> calls;
    std::vector<std::string> playing;

private:
    std::set<std::string> m_Known;
    bool m_CheckNames = false;
    std::vector<std::string>* m_Played = nullptr;
    std::vector<std::string>* m_Stopped = nullptr;
};
