#pragma once

// The music that plays through the scenes, as the game scene keeps it going. The front end's
// playlist implements it; it is reached through CGameServices::GetMusic.
class IMusicPlayer
{
public:
    virtual ~IMusicPlayer() = default;

    // Once a frame: when the current track has ended, another one plays.
    virtual void KeepPlaying() = 0;
};
