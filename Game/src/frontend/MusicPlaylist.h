#pragma once

#include "level/MusicPlayer.h"

#include <string>
#include <vector>

// The in-game music: music sounds of the sound list played one after another at random, never
// the same one twice in a row. The map scene and the title's ways into the comics start it, the
// map and the game scene keep it going once a frame, the map's back button stops it. One for the
// whole run; its tracks come from the list file named by "in_game_music_xml".
class CMusicPlaylist : public IMusicPlayer
{
public:
    static constexpr const char* LIST_KEY = "in_game_music_xml";

    // The one playlist; the first call makes it and reads its list (Init).
    static CMusicPlaylist& GetInstance();

    // An empty, stopped playlist (the run's own one comes from GetInstance).
    CMusicPlaylist() = default;

    // Stopped, and the list named by the configuration read (the tracks read before stay).
    void Init();
    // Appends the "name" of the root's first child and of each following "object" sibling.
    void LoadList(const std::string& path);
    // Plays a random track other than the excluded index (-1: any, but a running track is kept).
    void PlayNext(int exclude);
    // Stopped: no current track, and every track of the list that plays is stopped.
    void StopAll();
    // Once a frame: when the current track has ended, another one plays.
    void KeepPlaying() override;

    // True after a track was started, until everything stops.
    bool IsPlaying() const { return m_Playing; }
    // The index of the track started last; -1 for none.
    int GetCurrent() const { return m_Current; }
    int GetCount() const { return m_Count; }
    const std::vector<std::string>& GetTracks() const { return m_Tracks; }

private:
    int m_Count = 0;
    bool m_Playing = false;
    std::vector<std::string> m_Tracks;
    int m_Current = -1;
};
