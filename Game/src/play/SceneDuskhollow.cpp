#include "play/SceneDuskhollow.h"

#include "objects/decor/DecorFactory.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/InfoPanel.h"
#include "play/PopUpManager.h"

using TVZ::tarvel::ui::CBaseWidget;

CSceneDuskhollow* g_GameScene = nullptr;

CSceneDuskhollow::CSceneDuskhollow() = default;

CSceneDuskhollow::~CSceneDuskhollow()
{
    if (!m_KeepGlobal && g_GameScene == this)
        g_GameScene = nullptr;
}

void CSceneDuskhollow::Init()
{
    g_GameScene = this;
    // The level layouts name the decoration types.
    CDecorFactory::Register();
}

CGameBonusManager* CSceneDuskhollow::GetBonusManager() const
{
    return m_BonusManager.Get();
}

void CSceneDuskhollow::SetBonusManager(CGameBonusManager* manager)
{
    m_BonusManager.Reset(manager);
}

CGameBoosterManager* CSceneDuskhollow::GetBoosterManager() const
{
    return m_BoosterManager.Get();
}

void CSceneDuskhollow::SetBoosterManager(CGameBoosterManager* manager)
{
    m_BoosterManager.Reset(manager);
}

CInfoPanel* CSceneDuskhollow::GetInfoPanel() const
{
    return m_InfoPanel.Get();
}

void CSceneDuskhollow::SetInfoPanel(CInfoPanel* panel)
{
    m_InfoPanel.Reset(panel);
}

void CSceneDuskhollow::SetPopUpManager(CPopUpManager* manager)
{
    if (manager != m_PopUpManager.get())
        m_PopUpManager.reset(manager);
}

CBaseWidget* CSceneDuskhollow::FindContainer(CWidgetRef<CBaseWidget>& cache, int tag, bool recursive)
{
    if (CBaseWidget* found = cache.Get())
        return found;
    cache.Reset(GetChildByTag(tag, recursive));
    return cache.Get();
}

CBaseWidget* CSceneDuskhollow::GetSceneContainer()
{
    return FindContainer(m_SceneContainer, TAG_SCENE_CONTAINER, false);
}

CBaseWidget* CSceneDuskhollow::GetArrowContainer()
{
    return FindContainer(m_ArrowContainer, TAG_ARROW_CONTAINER, false);
}

CBaseWidget* CSceneDuskhollow::GetProgressBarLayer()
{
    return FindContainer(m_ProgressBarLayer, TAG_PROGRESS_BAR_LAYER, true);
}

void CSceneDuskhollow::ClearContainers()
{
    m_SceneContainer.Reset(nullptr);
    m_ArrowContainer.Reset(nullptr);
    m_ProgressBarLayer.Reset(nullptr);
}
