#include "play/GameResources.h"

#include "core/Console.h"
#include "play/SceneDuskhollow.h"
#include "script/LuaManager.h"

namespace
{
const char* const NAMES[CGameResources::COUNT] = {"food", "wood", "stone", "iron", "gold"};

void RefreshReadyMarks()
{
    if (g_GameScene)
        g_GameScene->GetField().RefreshReadyMarks(true);
}
} // namespace

CGameResources::CGameResources()
{
    for (int i = 0; i < COUNT; ++i)
        m_Names[NAMES[i]] = i;
}

void CGameResources::Init(int food, int wood, int stone, int iron, int gold)
{
    m_Counters = {food, wood, stone, iron, gold};
}

void CGameResources::Add(int index, int amount)
{
    if (!IsIndex(index))
    {
        TVZ::PrintError("No resource counter has the index %d", index);
        return;
    }
    m_Counters[static_cast<size_t>(index)] += amount;
    RefreshReadyMarks();
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    if (lua.IsStarted())
        lua.CallHook(nullptr, std::string(NAMES[index]) + "_collected", m_Counters[static_cast<size_t>(index)]);
}

void CGameResources::Spend(int index, int amount)
{
    if (!IsIndex(index))
    {
        TVZ::PrintError("No resource counter has the index %d", index);
        return;
    }
    m_Counters[static_cast<size_t>(index)] -= amount;
    RefreshReadyMarks();
}

int CGameResources::Get(int index) const
{
    return IsIndex(index) ? m_Counters[static_cast<size_t>(index)] : 0;
}

int CGameResources::FindIndex(const std::string& name) const
{
    const auto found = m_Names.find(name);
    return found == m_Names.end() ? -1 : found->second;
}

const char* CGameResources::GetName(int index)
{
    return IsIndex(index) ? NAMES[index] : "";
}
