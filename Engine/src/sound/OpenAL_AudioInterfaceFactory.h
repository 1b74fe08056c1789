#pragma once

#include "video/TheoraAudioInterfaceFactory.h"

namespace TVZ
{
class CSoundManager;
}

// Gives every clip with sound an OpenAL_AudioInterface on the sound manager's pool.
class OpenAL_AudioInterfaceFactory : public TheoraAudioInterfaceFactory
{
public:
    explicit OpenAL_AudioInterfaceFactory(TVZ::CSoundManager& sounds);
    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) override;

private:
    TVZ::CSoundManager& mSounds;
};
