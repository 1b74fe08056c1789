#include "persons/Zarvokh.h"

void CZarvokh::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_HERO);
    m_Free = true;
}
