#include "frontend/MusicPlaylist.h"

#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "core/Random.h"

CMusicPlaylist& CMusicPlaylist::GetInstance()
{
    static CMusicPlaylist playlist;
    return playlist;
}

void CMusicPlaylist::KeepPlaying()
{
    if (!m_Playing || m_Current < 0 || static_cast<size_t>(m_Current) >= m_Tracks.size())
        return;
    IGameSounds* sounds = CGameServices::GetSounds();
    if (sounds && !sounds->IsPlaying(m_Tracks[static_cast<size_t>(m_Current)]))
        PlayNext(m_Current);
}

void CMusicPlaylist::PlayNext(int exclude)
{
    IGameSounds* sounds = CGameServices::GetSounds();
    const int count = static_cast<int>(m_Tracks.size());
    if (exclude == -1 && m_Current >= 0 && m_Current < count && sounds && sounds->IsPlaying(m_Tracks[static_cast<size_t>(m_Current)]))
        return;
    if (count == 0)
        return; // nothing to draw from
    m_Playing = true;
    int index = TVZ::Rand() % count;
    // With one track only, that track is the next one too.
    while (count > 1 && exclude != -1 && index == exclude)
        index = TVZ::Rand() % count;
    if (sounds)
        sounds->Play(m_Tracks[static_cast<size_t>(index)]);
    m_Current = index;
}
