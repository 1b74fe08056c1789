#include "persons/Performer.h"

void CPerformer::SetAnimation(TVZ::tarvel::ui::CBaseWidget* animation)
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

bool CPerformer::LoadLook(const std::string& path)
{
    if (path == m_Look)
        return false;
    m_Look = path;
    const TVZ::Vector position = GetPosition();
    const int layer = GetLayer();
    RemoveAllChildren();
    LoadFromFile(path);
    SetPosition(position);
    SetLayer(layer);
    return true;
}
