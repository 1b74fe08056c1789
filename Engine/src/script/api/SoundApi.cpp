#include "script/api/EngineApi.h"

#include "core/GameApplication.h"
#include "script/LuaBinder.h"
#include "sound/SoundManager.h"

namespace TVZ::script::api
{
void RegisterSound(CLuaBinder& binder)
{
    using TVZ::CSoundManager;
    // A manager of the script's own opens no device: it has no sounds and plays nothing.
    binder.Class<CSoundManager>("CSoundManager")
        .Constructor([]() { return new CSoundManager(); }, EOwnership::Script)
        .Method("Play", &CSoundManager::Play)
        .Method("IsPlaying", &CSoundManager::IsPlaying)
        .Method("Stop", &CSoundManager::Stop);
    binder.SetGlobalObject("g_SoundManager", g_Application ? &g_Application->GetSoundManager() : nullptr);
}
} // namespace TVZ::script::api
