#pragma once

class TheoraAudioInterface;
class TheoraVideoClip;

// Makes the audio output of every clip that carries sound.
class TheoraAudioInterfaceFactory
{
public:
    virtual ~TheoraAudioInterfaceFactory() = default;
    virtual TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) = 0;
};
