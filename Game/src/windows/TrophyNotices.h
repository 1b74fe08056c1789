#pragma once

#include "level/TrophyNotice.h"

#include <string>

// The profiles' trophy notice: the kept trophy window, shown on the scenes' root above
// everything else.
class CTrophyNotices : public ITrophyNotice
{
public:
    // The one of the run, which the windows' registration links.
    static CTrophyNotices& GetInstance();

    // Whether the kept trophy window is shown (none made yet is not shown).
    bool IsShowing() const override;
    // The kept trophy window (made when there is none) with the trophy's texts and picture, on
    // top of the root.
    void ShowTrophy(const std::string& id) override;
};
