#pragma once

#include "platform/AudioDevice.h"
#include "video/TheoraAudioInterface.h"
#include "video/TheoraTimer.h"

#include <deque>
#include <vector>

namespace TVZ
{
class CSoundManager;
}

// The sound of one video clip on a source of the sound manager's pool, and the clip's clock:
// the time is what the source has really played, so the picture follows the sound.
class OpenAL_AudioInterface : public TheoraAudioInterface, public TheoraTimer
{
public:
    OpenAL_AudioInterface(TheoraVideoClip* owner, int channels, int frequency, TVZ::CSoundManager& sounds);
    ~OpenAL_AudioInterface() override;
    OpenAL_AudioInterface(const OpenAL_AudioInterface&) = delete;
    OpenAL_AudioInterface& operator=(const OpenAL_AudioInterface&) = delete;

    // Takes interleaved samples from -1 to 1; every tenth of a second becomes a queued buffer.
    void insertData(float* data, int sampleCount) override;

    void update(float timeDelta) override;
    void pause() override;
    void play() override;
    void seek(float time) override;

    TVZ::AudioHandle getSource() const { return mSource; }
    int getSamplesQueued() const { return mSamplesQueued; }
    int getSamplesPlayed() const { return mSamplesPlayed; }
    int getBufferedSamples() const { return mBuffered; }
    int getQueuedBufferCount() const { return static_cast<int>(mQueue.size()); }
    const std::vector<short>& getStagingBuffer() const { return mStaging; }

private:
    struct SQueuedBuffer
    {
        TVZ::AudioHandle buffer = 0;
        int samples = 0; // per channel
    };

    void dropQueuedBuffers();

    TVZ::CSoundManager& mSounds;
    TVZ::IAudioDevice* mDevice;
    int mBufferCapacity;
    int mBuffered = 0;
    std::vector<short> mStaging;
    float mOffsetInBuffer = 0.0f;
    float mElapsed = 0.0f;
    std::deque<SQueuedBuffer> mQueue;
    TVZ::AudioHandle mSource = 0;
    int mSamplesQueued = 0;
    int mSamplesPlayed = 0;
};
