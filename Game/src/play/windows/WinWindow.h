#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "windows/GameWindow.h"

#include <array>

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// The end of a won level: the earned stars fly in one after another with their trails, and the
// player replays the level or goes on to the next one. Kept for the run; Escape does not close
// it. The answer acts once the window has closed.
class CWinWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/win.xml";
    static constexpr int STARS = 3;
    enum ETag
    {
        TAG_REPLAY = 100,
        TAG_NEXT = 101,
        TAG_FIRST_STAR = 400,
        TAG_FIRST_TRAIL = 500
    };
    enum EResult
    {
        RESULT_REPLAY = 0,
        RESULT_NEXT = 1
    };


    void Init() override;
    // Flies in the first n stars (0 to 3); the others and their trails are hidden.
    void ShowStars(int count);
    // Replay or next level through the game scene.
    void OnHideFinished() override;

    int GetResult() const { return m_Result; }
    TVZ::tarvel::ui::CBaseWidget* GetStar(int i) const { return m_Stars[static_cast<size_t>(i)].Get(); }
    TVZ::tarvel::particles::CEmmiterWidget* GetTrail(int i) const { return m_Trails[static_cast<size_t>(i)].Get(); }
    const TVZ::Vector& GetPlace(int i) const { return m_Places[static_cast<size_t>(i)]; }
    // Where a star's flight starts: left or right of its place by 200 + 150 r, higher by
    // 250 + 100 r2 (r, r2 and the side drawn from the game's generator).
    static TVZ::Vector DrawStartPoint(const TVZ::Vector& place, float& sideDistance);

private:
    int m_Result = RESULT_REPLAY;
    std::array<CWidgetRef<TVZ::tarvel::ui::CBaseWidget>, STARS> m_Stars;
    std::array<CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget>, STARS> m_Trails;
    std::array<TVZ::Vector, STARS> m_Places;
};
