/*
 * Base of a clip's sound output: it keeps the clip pointer, channel count and frequency given at
 * construction and leaves the handling of samples to insertData. The clip is not owned and not
 * deleted here.
 */
#pragma once

class TheoraVideoClip;

// Receives the decoded sound of one clip: interleaved float samples from -1 to 1.
class TheoraAudioInterface
{
public:
    TheoraAudioInterface(TheoraVideoClip* owner, int channels, int frequency)
        : mClip(owner)
        , mNumChannels(channels)
        , mFrequency(frequency)
    {
    }
    virtual ~TheoraAudioInterface() = default;

    virtual void insertData(float* data, int sampleCount) = 0;

    TheoraVideoClip* getClip() const { return mClip; }
    int getNumChannels() const { return mNumChannels; }
    int getFrequency() const { return mFrequency; }

protected:
    TheoraVideoClip* mClip;
    int mNumChannels;
    int mFrequency;
};
