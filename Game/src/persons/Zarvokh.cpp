#include "persons/Zarvokh.h"

void CZarvokh::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_HERO);
    m_Free = true;
}

void CZarvokh::ChangeSkin(const std::string& path)
{
    if (path == m_Look)
        return;
    m_Look = path;
    LoadLook(path);
}
