/*
 * Hands out the kept guide window and closes it by its button; SelectLevel only stores the level
 * and chapter kind, without showing anything.
 */
#include "frontend/windows/StrategyGuideWindow.h"

#include "play/windows/KeptWindow.h"

CStrategyGuideWindow* CStrategyGuideWindow::GetInstance()
{
    return CKeptWindow<CStrategyGuideWindow>::GetOrCreate();
}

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
