#include "play/GameBoosterManager.h"

void CGameBoosterManager::LoadLevel(int level, bool gv)
{
    m_Level = level;
    m_GVLevel = gv;
}

void CGameBoosterManager::AddBooster(const SBooster& booster)
{
    m_Boosters[booster.id] = booster;
}

CGameBoosterManager::SBooster* CGameBoosterManager::FindBooster(const std::string& id)
{
    const auto found = m_Boosters.find(id);
    return found == m_Boosters.end() ? nullptr : &found->second;
}

bool CGameBoosterManager::IsBoosterActive(const std::string& id) const
{
    const auto found = m_Boosters.find(id);
    if (found == m_Boosters.end())
        return false;
    const SBooster& booster = found->second;
    return booster.unlocked && booster.worn && (booster.cooldown <= 0.0f || booster.state == E_BOOSTER_IN_EFFECT);
}

float CGameBoosterManager::GetBoosterEffect(const std::string& id) const
{
    const auto found = m_Boosters.find(id);
    return found == m_Boosters.end() ? 0.0f : found->second.effect;
}
