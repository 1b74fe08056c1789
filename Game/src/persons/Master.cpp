#include "persons/Master.h"

void CMaster::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_MASTER);
    m_Speed = 150.0f;
    m_Free = true;
}

void CMaster::SetAnimation(TVZ::tarvel::ui::CBaseWidget* animation)
{
    TVZ::tarvel::ui::CBaseWidget* shown = m_CurrentAnimation.Get();
    if (shown && shown != animation)
    {
        shown->SetVisible(false);
        shown->SetDisabled(true);
        if (shown->GetParent() == this)
            RemoveChild(shown);
    }
    m_CurrentAnimation.Reset(animation);
    if (!animation)
        return;
    animation->SetVisible(true);
    animation->SetDisabled(false);
    if (animation->GetParent() != this)
        AddChild(animation);
}
