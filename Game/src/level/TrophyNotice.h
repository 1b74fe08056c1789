#pragma once

#include <string>

// The notice that shows the player a trophy just done, as the profiles ask for it. The windows'
// trophy notice implements it; it is reached through CGameServices::GetTrophyNotice.
class ITrophyNotice
{
public:
    virtual ~ITrophyNotice() = default;

    // Whether a notice is on screen now (a trophy done meanwhile waits for its turn).
    virtual bool IsShowing() const = 0;
    // Shows the notice of a trophy over everything.
    virtual void ShowTrophy(const std::string& id) = 0;
};
