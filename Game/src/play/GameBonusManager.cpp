#include "play/GameBonusManager.h"

#include "ui/WidgetRegistry.h"

CGameBonusManager& CGameBonusManager::GetInstance()
{
    static CGameBonusManager* instance = TVZ::tarvel::Create<CGameBonusManager>();
    return *instance;
}

void CGameBonusManager::Init()
{
    SetPersistent(true);
    for (int kind = 0; kind < KINDS; ++kind)
    {
        m_Markers[static_cast<size_t>(kind)] = SBonusMarker();
        m_Markers[static_cast<size_t>(kind)].index = kind;
    }
}

void CGameBonusManager::SetupLevel(int group)
{
    m_Group = group;
    for (SBonusMarker& marker : m_Markers)
    {
        marker.state = STATE_OFF;
        marker.workingTime = 0.0f;
    }
}

CGameBonusManager::SBonusMarker* CGameBonusManager::GetMarker(int kind)
{
    return kind >= 0 && kind < KINDS ? &m_Markers[static_cast<size_t>(kind)] : nullptr;
}

bool CGameBonusManager::IsWorking(int kind) const
{
    return kind >= 0 && kind < KINDS && m_Markers[static_cast<size_t>(kind)].state == STATE_WORKING;
}

float CGameBonusManager::GetWorkingEffect(int kind) const
{
    return IsWorking(kind) ? m_Markers[static_cast<size_t>(kind)].effect : 1.0f;
}
