#include "windows/StrategyGuideWindow.h"

#include "windows/KeptWindow.h"


void CStrategyGuideWindow::Init()
{
    InitFromLayout(LAYOUT, "Strategy guide window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

void CStrategyGuideWindow::SelectLevel(int level, bool bonusChapter)
{
    m_Level = level;
    m_BonusChapter = bonusChapter;
}
