#pragma once

#include "windows/GameWindow.h"

// The strategy guide: the levels of both chapters with a page of hints for each. Kept for the run;
// the title and the pause window show it at a level. The pages come with the front end's screens.
class CStrategyGuideWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/strategy_guide.xml";
    static constexpr int TAG_CLOSE = 100;


    void Init() override;
    // Selects a level's row and page.
    void SelectLevel(int level, bool bonusChapter);
    void OnHideFinished() override { LeaveParent(); }

    int GetSelectedLevel() const { return m_Level; }
    bool IsBonusChapterSelected() const { return m_BonusChapter; }

private:
    int m_Level = 0;
    bool m_BonusChapter = false;
};
