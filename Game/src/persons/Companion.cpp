#include "persons/Companion.h"

void CCompanion::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_COMPANION);
    m_Speed = 150.0f;
    m_Free = true;
}

void CCompanion::PlayVoice()
{
    PlayRandomVoice("person_companion_", 2);
}
