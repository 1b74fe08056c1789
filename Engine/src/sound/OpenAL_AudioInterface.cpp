/*
 * Feeds a video clip's decoded sound to a pooled audio source and derives the clip's time from
 * what that source has played. insertData collects samples and queues them in tenth-of-a-second
 * buffers; update removes the finished ones and moves the clock. Without a source the object still
 * serves as the clip's timer, running on frame time.
 */
#include "sound/OpenAL_AudioInterface.h"

#include "sound/SoundManager.h"
#include "video/TheoraVideoClip.h"

#include <algorithm>

// The capacity is two seconds of interleaved samples: 44100 Hz stereo gives 176400. It must be
// declared before mStaging, which is sized from it. mSource stays 0 when the pool has none to
// give.
OpenAL_AudioInterface::OpenAL_AudioInterface(TheoraVideoClip* owner, int channels, int frequency, TVZ::CSoundManager& sounds)
    : TheoraAudioInterface(owner, channels, frequency)
    , mSounds(sounds)
    , mDevice(sounds.GetDevice())
    , mBufferCapacity(std::max(0, frequency) * std::max(0, channels) * 2)
    , mStaging(static_cast<std::size_t>(mBufferCapacity))
{
    mTime = 0.0f;
    mSpeed = 1.0f;
    mPaused = false;
    mSource = mSounds.AcquireSource();
    if (mSource)
    {
        mDevice->SetPitch(mSource, 1.0f);
        mDevice->SetGain(mSource, 1.0f);
        mDevice->SetLooping(mSource, false);
    }
    if (owner)
        owner->setTimer(this);
}

OpenAL_AudioInterface::~OpenAL_AudioInterface()
{
    if (!mSource)
        return;
    // Stopped first: a playing source keeps its queue and would play on after the clip is gone.
    mDevice->Stop(mSource);
    dropQueuedBuffers();
    mDevice->AttachBuffer(mSource, 0);
    mSounds.ReleaseSource(mSource);
}

// The source must be stopped first, since only buffers it has finished with can be unqueued. A
// zero handle ends the loop early.
void OpenAL_AudioInterface::dropQueuedBuffers()
{
    for (int i = mDevice->GetQueuedBuffers(mSource); i > 0; --i)
    {
        TVZ::AudioHandle buffer = mDevice->UnqueueBuffer(mSource);
        if (!buffer)
            break;
        mDevice->DeleteBuffer(buffer);
    }
    mQueue.clear();
}

void OpenAL_AudioInterface::insertData(float* data, int sampleCount)
{
    // A tenth of a second in whole frames (an odd stereo count would split a frame).
    const int chunk = (mFrequency / 10) * mNumChannels;
    // At 44100 Hz stereo a chunk is 8820 samples; at 11025 Hz it is 1102 * 2 = 2204. Frequencies
    // below 10 give 0 and are refused.
    if (!data || chunk <= 0 || chunk > mBufferCapacity)
        return;
    for (int i = 0; i < sampleCount; ++i)
    {
        if (mBuffered >= mBufferCapacity)
            break; // cannot happen with a flush every tenth of a second
        float sample = data[i];
        // Only NaN differs from itself. The clamp would let it through, and converting it to short
        // is undefined.
        if (sample != sample)
            sample = 0.0f;
        sample = std::clamp(sample, -1.0f, 1.0f);
        // 0.5 becomes 16383. Samples short of a full chunk stay here for the next call: of 10000
        // with a chunk of 8820, 1180 wait.
        mStaging[static_cast<std::size_t>(mBuffered++)] = static_cast<short>(sample * 32767.0f);
        if (mBuffered != chunk)
            continue;
        if (mSource)
        {
            TVZ::AudioHandle buffer = mDevice->CreateBuffer();
            if (buffer)
            {
                mDevice->SetBufferData(buffer, mNumChannels, mStaging.data(), static_cast<std::size_t>(chunk) * sizeof(short), mFrequency);
                mDevice->QueueBuffer(mSource, buffer);
                mSamplesQueued += chunk / mNumChannels;
                mQueue.push_back({buffer, chunk / mNumChannels});
                if (mDevice->GetState(mSource) != TVZ::AudioSourceState::Playing)
                    mDevice->Play(mSource);
            }
        }
        mBuffered = 0;
    }
}

void OpenAL_AudioInterface::update(float timeDelta)
{
    if (!mSource || mFrequency <= 0)
    {
        TheoraTimer::update(timeDelta);
        return;
    }
    bool finished = false;
    for (int processed = mDevice->GetProcessedBuffers(mSource); processed > 0 && !mQueue.empty(); --processed)
    {
        // Counted per channel, so dividing by the frequency gives seconds.
        mSamplesPlayed += mQueue.front().samples;
        mQueue.pop_front();
        TVZ::AudioHandle buffer = mDevice->UnqueueBuffer(mSource);
        if (buffer)
            mDevice->DeleteBuffer(buffer);
        finished = true;
    }
    // Read after the finished buffers have left the queue, because their length is already in
    // mSamplesPlayed.
    if (finished)
        mOffsetInBuffer = mDevice->GetSecondOffset(mSource);
    if (mDevice->GetState(mSource) == TVZ::AudioSourceState::Playing)
        mOffsetInBuffer += timeDelta;
    mElapsed += timeDelta;

    // Three finished buffers of 4410 at 44100 Hz and an offset of 0.05 give 0.35 seconds.
    float time = static_cast<float>(mSamplesPlayed) / static_cast<float>(mFrequency) + mOffsetInBuffer;
    const float duration = mClip ? mClip->getDuration() : 0.0f;
    if (duration > 0.0f && time > duration)
        time = duration;
    mTime = time;
}

void OpenAL_AudioInterface::pause()
{
    if (mSource)
        mDevice->Pause(mSource);
    mPaused = true;
}

void OpenAL_AudioInterface::play()
{
    // Playing a source that plays would start its queue over.
    if (mSource && mDevice->GetState(mSource) != TVZ::AudioSourceState::Playing)
        mDevice->Play(mSource);
    mPaused = false;
}

void OpenAL_AudioInterface::seek(float time)
{
    // Written as a negation so that NaN becomes 0 as well as negative times.
    if (!(time > 0.0f))
        time = 0.0f;
    if (mSource)
    {
        mDevice->Stop(mSource);
        dropQueuedBuffers();
    }
    mBuffered = 0;
    mOffsetInBuffer = 0.0f;
    mElapsed = 0.0f;
    mTime = time;
    // Both counters start at the target, so the clock continues from there: 2.5 seconds at 44100
    // Hz is 110250.
    mSamplesQueued = static_cast<int>(static_cast<float>(mFrequency) * time);
    mSamplesPlayed = mSamplesQueued;
}
