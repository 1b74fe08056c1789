/*
 * Creates a new OpenAL_AudioInterface per request; the sound manager is held by reference and must
 * outlive the factory.
 */
#include "sound/OpenAL_AudioInterfaceFactory.h"

#include "sound/OpenAL_AudioInterface.h"

OpenAL_AudioInterfaceFactory::OpenAL_AudioInterfaceFactory(TVZ::CSoundManager& sounds)
    : mSounds(sounds)
{
}

TheoraAudioInterface* OpenAL_AudioInterfaceFactory::createInstance(TheoraVideoClip* owner, int channels, int frequency)
{
    return new OpenAL_AudioInterface(owner, channels, frequency, mSounds);
}
