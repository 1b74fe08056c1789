#include "helpers/PlaySoundAction.h"

#include "ui/WidgetServices.h"

namespace TVZ::tarvel::helpers
{

CPlaySoundAction::CPlaySoundAction(const std::string& name) : m_Name(name)
{
}

void CPlaySoundAction::Start()
{
    CBaseAction::Start();
    Play();
}

void CPlaySoundAction::Finish()
{
    Play();
}

void CPlaySoundAction::Reset()
{
    CBaseAction::Reset();
    m_Played = false;
}

void CPlaySoundAction::Play()
{
    // Once per run: a sound that started with the action is not played again by Finish.
    if (m_Played)
        return;
    m_Played = true;
    ui::CWidgetServices::PlaySound(m_Name);
}
} // namespace TVZ::tarvel::helpers
