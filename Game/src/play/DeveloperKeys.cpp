/*
 * Maps released keys to shortcuts that act on the game scene: opening tools, switching levels,
 * giving or taking goods, toggling the HUD and winning the level. Handle does the choosing and
 * returns true for a key it knows, even when the action found nothing to work on. Level switching
 * and HUD toggling have helpers of their own; the rest goes straight to the scene or to
 * CDeveloperTools.
 */
#include "play/DeveloperKeys.h"

#include "objects/LevelLoader.h"
#include "platform/KeyMap.h"
#include "play/DeveloperTools.h"
#include "play/GameInventoryManager.h"
#include "play/SceneDuskhollow.h"
#include "ui/WidgetServices.h"

namespace
{
// What the keys give: 500 of each resource, one item.
constexpr int RESOURCE_GIFT = 500;
// Also the number of items that H, J and K take out.
constexpr int ITEM_GIFT = 1;
} // namespace

bool CDeveloperKeys::Handle(int key)
{
    using TVZ::LetterKey;
    // May be null; the item keys then do nothing but still count as handled.
    CGameInventoryManager* bar = m_Scene.GetInventoryManager();
    switch (key)
    {
    case TVZ::VK_F3:
        CDeveloperTools::OpenEditor(m_Scene.GetLevel(), m_Scene.IsGVMode());
        return true;
    case TVZ::VK_F5:
        CDeveloperTools::RunScriptConsole(m_Scene);
        return true;
    case TVZ::VK_PRIOR:
        ChangeLevelBy(-1);
        return true;
    case TVZ::VK_NEXT:
        ChangeLevelBy(1);
        return true;
    case LetterKey('M'):
        for (int i = 0; i < CGameResources::COUNT; ++i)
            m_Scene.GetResources().Add(i, RESOURCE_GIFT);
        return true;
    case LetterKey('Y'):
    case LetterKey('I'):
        if (bar)
            bar->AddItem(key == LetterKey('Y') ? "food" : "stone", ITEM_GIFT);
        return true;
    case LetterKey('H'):
    case LetterKey('J'):
    case LetterKey('K'):
        if (bar)
            bar->TakeItem(key == LetterKey('H') ? "food" : key == LetterKey('J') ? "wood" : "stone", ITEM_GIFT);
        return true;
    case LetterKey('B'):
        ToggleHud();
        return true;
    case LetterKey('U'):
        m_Scene.FinishLevel(true);
        m_Scene.StoreStars(3);
        return true;
    default:
        return false;
    }
}

void CDeveloperKeys::ChangeLevelBy(int step)
{
    // Mode and level number are read before Init runs, so the restart does not depend on what Init
    // does to them.
    const bool gv = m_Scene.IsGVMode();
    const int last = gv ? CSceneDuskhollow::LAST_BONUS_LEVEL : CSceneDuskhollow::LAST_MAIN_LEVEL;
    int level = m_Scene.GetLevel() + step;
    // Starts one step away and keeps going in the same direction. From level 5 with step -1 it
    // tests 4, then 3, down to 1, and stops at the first hit. A step of 0 would never end, hence
    // the test.
    for (int next = level; step != 0 && next >= 1 && next <= last; next += step)
    {
        // A level counts as made when its folder has a path.xml.
        if (TVZ::tarvel::ui::CWidgetServices::FileExists(CLevelLoader::GetFolder(next, gv) + "path.xml"))
        {
            level = next;
            break;
        }
    }
    m_Scene.Init();
    m_Scene.StartLevel(level, gv);
}

void CDeveloperKeys::ToggleHud()
{
    using TVZ::tarvel::ui::CBaseWidget;
    const CSceneLayout& layout = m_Scene.GetLayout();
    for (int tag : {CSceneLayout::TAG_HUD_TOGGLE, CSceneLayout::TAG_TASKS_PANEL, CSceneLayout::TAG_BONUS_PANEL,
                    CSceneLayout::TAG_FULL_SCREEN_LAYER, CSceneLayout::TAG_PAUSE_BUTTON, CSceneLayout::TAG_TIME_BAR})
    {
        // Each part flips its own state, so one that was already hidden for another reason appears
        // when the others vanish.
        if (CBaseWidget* widget = layout.FindPart(tag))
            widget->SetVisible(!widget->IsVisible());
    }
    for (const char* name : {"t1", "t2", "t3"})
    {
        if (CBaseWidget* widget = m_Scene.GetChildByName(name, false))
            widget->SetVisible(!widget->IsVisible());
    }
    // Tags 110 to 112 belong to the buttons of professions 0 to 2. They are hidden on each press,
    // not flipped.
    for (int tag : {110, 111, 112})
    {
        if (CBaseWidget* widget = layout.FindPart(tag))
            widget->SetVisible(false);
    }
}
