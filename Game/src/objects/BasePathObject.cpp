#include "objects/BasePathObject.h"

#include "level/GameServices.h"

void CBasePathObject::Init()
{
    m_DebugDraw = CGameServices::GetConfigBool("cheats", false);
    m_Skin = "night";
    m_HasInfo = true;
}

std::string CBasePathObject::GetConfigKey()
{
    return m_Type;
}
