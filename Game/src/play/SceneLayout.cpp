/*
 * Finds the scene's containers by tag and remembers each one, so that the widget tree is searched
 * only while no live widget is held for it. The getters differ just in the reference, the tag and
 * the kind of search they hand to Find. Clear has to run before the layout is read again, or a
 * getter may go on returning a container of the former layout for as long as that widget lives.
 */
#include "play/SceneLayout.h"

#include "core/Config.h"
#include "core/Console.h"
#include "level/GameServices.h"

using TVZ::tarvel::ui::CBaseWidget;

// A file that loads but holds nothing also counts as a failure, so true means there are entries to
// read.
bool CSceneLayout::ReadConfig(TVZ::CConfig& config)
{
    TVZ::CResourceManager* cache = CGameServices::GetResources();
    return cache && config.LoadFromResource(*cache, LAYOUT) && !config.IsEmpty();
}

CBaseWidget* CSceneLayout::Find(WidgetRef& cache, int tag, bool anywhere)
{
    // A miss is not remembered: the reference stays null, so a part that is added later is found
    // by the next call.
    if (CBaseWidget* found = cache.Get())
        return found;
    // The direct search is needed for tag 300: FindPart skips the scene's own child with that tag
    // and could not return it.
    cache.Reset(anywhere ? FindPart(tag) : m_Scene.GetChildByTag(tag, false));
    return cache.Get();
}

CBaseWidget* CSceneLayout::GetSceneContainer() { return Find(m_SceneContainer, TAG_SCENE_CONTAINER, false); }
CBaseWidget* CSceneLayout::GetArrowContainer() { return Find(m_ArrowContainer, TAG_ARROW_CONTAINER, false); }
CBaseWidget* CSceneLayout::GetProgressBarLayer() { return Find(m_ProgressBarLayer, TAG_PROGRESS_BAR_LAYER, true); }
CBaseWidget* CSceneLayout::GetWindowLayer() { return Find(m_WindowLayer, TAG_WINDOW_LAYER, true); }
CBaseWidget* CSceneLayout::GetUpdateContainer() { return Find(m_UpdateContainer, TAG_UPDATE_CONTAINER, true); }
CBaseWidget* CSceneLayout::GetStartOverlay() { return Find(m_StartOverlay, TAG_START_OVERLAY, true); }
CBaseWidget* CSceneLayout::GetBlockedUpdateContainer() { return Find(m_BlockedContainer, TAG_BLOCKED_CONTAINER, true); }
CBaseWidget* CSceneLayout::GetCraftLayer() { return Find(m_CraftLayer, TAG_CRAFT_LAYER, true); }
CBaseWidget* CSceneLayout::GetFullScreenLayer() { return Find(m_FullScreenLayer, TAG_FULL_SCREEN_LAYER, true); }

void CSceneLayout::Clear()
{
    for (WidgetRef* cache : {&m_WindowLayer, &m_FullScreenLayer, &m_UpdateContainer, &m_StartOverlay, &m_BlockedContainer,
                             &m_SceneContainer, &m_CraftLayer, &m_ArrowContainer, &m_ProgressBarLayer})
        cache->Reset(nullptr);
}

CBaseWidget* CSceneLayout::OrScene(CBaseWidget* container, int tag, const char* what)
{
    // Never returns null, so a caller can add to the result without a test.
    if (container)
        return container;
    TVZ::PrintError("%s has no %s (tag %d): it is put on the scene itself", LAYOUT, what, tag);
    return &m_Scene;
}
