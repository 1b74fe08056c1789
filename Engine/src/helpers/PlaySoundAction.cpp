#include "helpers/PlaySoundAction.h"

#include "sound/SoundManager.h"

namespace TVZ::tarvel::helpers
{
namespace
{
CPlaySoundAction::Player& CurrentPlayer()
{
    static CPlaySoundAction::Player player;
    return player;
}
} // namespace

void CPlaySoundAction::SetSoundManager(TVZ::CSoundManager* sounds)
{
    if (!sounds)
    {
        CurrentPlayer() = nullptr;
        return;
    }
    CurrentPlayer() = [sounds](const std::string& name) { sounds->Play(name); };
}

void CPlaySoundAction::SetPlayer(Player player)
{
    CurrentPlayer() = std::move(player);
}

CPlaySoundAction::CPlaySoundAction(const std::string& name) : m_Name(name)
{
}

void CPlaySoundAction::Start()
{
    CBaseAction::Start();
    Play();
}

void CPlaySoundAction::Finish()
{
    Play();
}

void CPlaySoundAction::Reset()
{
    CBaseAction::Reset();
    m_Played = false;
}

void CPlaySoundAction::Play()
{
    // Once per run: a sound that started with the action is not played again by Finish.
    if (m_Played)
        return;
    m_Played = true;
    if (const Player& player = CurrentPlayer())
        player(m_Name);
}
} // namespace TVZ::tarvel::helpers
