#include "persons/Master.h"

void CMaster::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_MASTER);
    m_Speed = 150.0f;
    m_Free = true;
}
