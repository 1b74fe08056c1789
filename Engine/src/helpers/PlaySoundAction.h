#pragma once

#include "helpers/BaseAction.h"

#include <functional>
#include <string>

namespace TVZ
{
class CSoundManager;
}

namespace TVZ::tarvel::helpers
{
// Plays a sound by name when the queue reaches it, or when the queue is stopped before that.
class CPlaySoundAction : public CBaseAction
{
public:
    explicit CPlaySoundAction(const std::string& name);

    void Start() override;
    void Finish() override;
    void Reset() override;

    const std::string& GetName() const { return m_Name; }

    // Where sound actions play: the application's sound manager (none: silent).
    static void SetSoundManager(TVZ::CSoundManager* sounds);
    // Replaces the player by a function (tests record the names played).
    using Player = std::function<void(const std::string& name)>;
    static void SetPlayer(Player player);

private:
    void Play();

    std::string m_Name;
    bool m_Played = false;
};
} // namespace TVZ::tarvel::helpers
