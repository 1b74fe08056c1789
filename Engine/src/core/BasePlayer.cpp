#include "core/BasePlayer.h"

namespace TVZ
{
namespace
{
constexpr int PROFILE_KIND = 35;
}

CBasePlayer::CBasePlayer()
    : m_Name(L"Player")
{
}

void CBasePlayer::Reset()
{
    m_Created = true;
    m_Fullscreen = false;
    m_SoundVolume = 50.0f;
    m_MusicVolume = 50.0f;
    m_CustomCursor = false;
}

void CBasePlayer::Refresh()
{
}

int CBasePlayer::GetKind()
{
    return PROFILE_KIND;
}
} // namespace TVZ
