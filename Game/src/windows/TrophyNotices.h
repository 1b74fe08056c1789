#pragma once

#include "level/TrophyNotice.h"

#include <string>

// The profiles' trophy notice: the kept trophy window, shown on the scenes' root above
// everything else.
class CTrophyNotices : public ITrophyNotice
{
public:
    // The layer of notices: above everything else under the root.
    static constexpr int NOTICE_LAYER = 1215752191;

    // The one of the run, which the windows' registration links.
    static CTrophyNotices& GetInstance();

    // Whether the kept trophy window is shown (none made yet is not shown).
    bool IsShowing() const override;
    // The kept trophy window (made when there is none) with the trophy's texts and picture, on
    // top of the root.
    void ShowTrophy(const std::string& id) override;
};
