#pragma once

#include "level/MusicPlayer.h"

#include <string>
#include <vector>

// The in-game music: music sounds of the sound list played one after another at random. The
// map scene starts it and the scenes keep it going once a frame. One for the whole run; its list
// file is read with the front end's screens.
class CMusicPlaylist : public IMusicPlayer
{
public:
    // The one playlist; the first call makes it.
    static CMusicPlaylist& GetInstance();

    // True after a track was started, until everything stops.
    bool IsPlaying() const { return m_Playing; }
    // The index of the track started last; -1 for none.
    int GetCurrent() const { return m_Current; }
    const std::vector<std::string>& GetTracks() const { return m_Tracks; }
    // Once a frame: when the current track has ended, another one plays.
    void KeepPlaying() override;
    // Plays a random track other than the excluded index (-1: any, but a running track is kept).
    void PlayNext(int exclude);

private:
    CMusicPlaylist() = default;

    bool m_Playing = false;
    std::vector<std::string> m_Tracks;
    int m_Current = -1;
};
