#include "persons/Guard.h"

#include "core/Random.h"
#include "objects/BasePathObject.h"
#include "objects/PersonSpotObject.h"
#include "ui/WidgetServices.h"

#include <string>

void CGuard::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_WALKER);
    m_Speed = 20.0f;
    m_SpeedModifiers = false;
}

void CGuard::SetTowerMode()
{
    m_VisionCone = false;
    m_Speed = 80.0f;
    m_AnimationSpeed = 4.0f;
}

void CGuard::SetTargetObject(CBasePathObject* building)
{
    m_TargetObject.Reset(building);
}

void CGuard::SetPathObject(CBasePathObject* spot)
{
    m_PathObject.Reset(spot);
}

void CGuard::PlayVoice()
{
    TVZ::tarvel::ui::CWidgetServices::PlaySound("person_guard_" + std::to_string(TVZ::Rand() % 2 + 1));
}

void CGuard::Vanish()
{
    CPersonSpotObject::Vanish(*this, GetPathObject());
}
