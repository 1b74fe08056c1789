/*
 * Plays a clip by passing a fixed pool of picture buffers between a free list and a ready queue:
 * decodeStep fills and stamps a free buffer, getNextFrame picks the one due at the clock time, and
 * popFrame gives it back. Sound takes a parallel queue from pushAudio to feedAudio. A seek empties
 * the queues and leaves a request that decodeStep carries out, while a generation number voids
 * work begun before it. Iteration numbers keep the passes of a looping clip apart. Where locks
 * nest, the order is decode, timer, queue.
 */
#include "video/TheoraVideoClip.h"

#include "video/TheoraAudioInterface.h"
#include "video/TheoraAudioInterfaceFactory.h"
#include "video/TheoraDataSource.h"
#include "video/TheoraDecoder.h"
#include "video/TheoraVideoManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// Decoded sound not yet handed on; the worker waits beyond this.
constexpr float MAX_AUDIO_AHEAD = 3.0f;
// Sound is handed to the audio output this far ahead of the clock.
constexpr float AUDIO_LEAD = 1.0f;
} // namespace

TheoraVideoClip::TheoraVideoClip(TheoraVideoManager& manager, std::unique_ptr<TheoraDataSource> source, int precachedFrames)
    : mManager(manager)
    , mSource(std::move(source))
    , mPrecachedFrames(std::clamp(precachedFrames, 2, 64))
{
}

TheoraVideoClip::~TheoraVideoClip()
{
    // Waits for a decodeStep in progress, which uses the decoder and the buffers.
    std::lock_guard<std::mutex> decode(mDecodeMutex);
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    // The clock may belong to the audio output, so the built-in one takes over before that output
    // is freed. The decoder goes before the source it holds a reference to.
    mTimer = &mDefaultTimer;
    mAudioInterface.reset();
    mDecoder.reset();
    mSource.reset();
}

bool TheoraVideoClip::open(TheoraAudioInterfaceFactory* factory, std::string& error)
{
    mName = mSource->repr();
    mDecoder = std::make_unique<TheoraDecoder>(*mSource);
    if (!mDecoder->open(factory != nullptr, error))
        return false;
    const TheoraDecoder::Info& info = mDecoder->info();
    mWidth = info.pictureWidth;
    mHeight = info.pictureHeight;
    mFrameWidth = info.frameWidth;
    mFrameHeight = info.frameHeight;
    mOffsetX = info.pictureX;
    mOffsetY = info.pictureY;
    mPixelFormat = info.pixelFormat;
    mFPS = static_cast<float>(info.fps);
    // 250 frames at 25 fps give 10 s. An unknown frame count gives 0, and endTimeLocked then
    // relies on the count of a finished pass.
    mDuration = info.frameCount > 0 ? static_cast<float>(info.frameCount / info.fps) : 0.0f;
    for (int i = 0; i < mPrecachedFrames; ++i)
    {
        // mFrames owns the buffers for the clip's lifetime; mFree, mReady and mShown only point
        // into it.
        mFrames.push_back(std::make_unique<TheoraVideoFrame>(mWidth, mHeight));
        mFree.push_back(mFrames.back().get());
    }
    if (info.hasAudio && factory)
    {
        mAudioChannels = info.audioChannels;
        mAudioFrequency = info.audioFrequency;
        // The mutex is recursive, so an output that calls setTimer while it is being created does
        // not block itself.
        std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
        mAudioInterface.reset(factory->createInstance(this, mAudioChannels, mAudioFrequency));
    }
    return true;
}

int TheoraVideoClip::getWidth() const { return mWidth; }
int TheoraVideoClip::getHeight() const { return mHeight; }
int TheoraVideoClip::getFrameWidth() const { return mFrameWidth; }
int TheoraVideoClip::getFrameHeight() const { return mFrameHeight; }
int TheoraVideoClip::getPictureOffsetX() const { return mOffsetX; }
int TheoraVideoClip::getPictureOffsetY() const { return mOffsetY; }
int TheoraVideoClip::getPixelFormat() const { return mPixelFormat; }
float TheoraVideoClip::getFPS() const { return mFPS; }
float TheoraVideoClip::getDuration() const { return mDuration; }
std::string TheoraVideoClip::getName() const { return mName; }
bool TheoraVideoClip::hasAudio() const { return mAudioChannels > 0; }
int TheoraVideoClip::getAudioChannels() const { return mAudioChannels; }
int TheoraVideoClip::getAudioFrequency() const { return mAudioFrequency; }
int TheoraVideoClip::getNumPrecachedFrames() const { return mPrecachedFrames; }

int TheoraVideoClip::getNumFrames() const
{
    return mDecoder ? mDecoder->info().frameCount : 0;
}

TheoraAudioInterface* TheoraVideoClip::getAudioInterface() const
{
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    return mAudioInterface.get();
}

TheoraTimer* TheoraVideoClip::getTimer() const
{
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    return mTimer;
}

void TheoraVideoClip::setTimer(TheoraTimer* timer)
{
    std::lock_guard<std::recursive_mutex> lock(mTimerMutex);
    mTimer = timer ? timer : &mDefaultTimer;
}

float TheoraVideoClip::getTimePosition() const
{
    return mTime;
}

void TheoraVideoClip::setAutoRestart(bool restart)
{
    mAutoRestart = restart;
    if (!restart)
        return;
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        // The stream already ended: the worker starts the next pass.
        if (mEndOfStream && mLastFrameCount > 0)
        {
            mEndOfStream = false;
            // decodeStep takes this up once a buffer is free. The test for a counted frame keeps a
            // stream that gave no picture from being restarted.
            mRestartRequested = true;
        }
    }
    mManager.wakeWorker();
}

bool TheoraVideoClip::getAutoRestart() const
{
    return mAutoRestart;
}

bool TheoraVideoClip::isDone() const
{
    return mDone;
}

bool TheoraVideoClip::isPaused() const
{
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    return mTimer->isPaused();
}

// Call with mQueueMutex held. With a duration of 10 s at 25 fps, a pass that gave only 200 frames
// moves the end to 8 s. The result is 0 while no length is known; update then does nothing at the
// end until a pass has been decoded through.
float TheoraVideoClip::endTimeLocked() const
{
    // A pass that ended early (a damaged or mislabelled stream) ends the clip there.
    if (mLastFrameCount > 0 && mFPS > 0.0f)
    {
        float decoded = static_cast<float>(mLastFrameCount) / mFPS;
        if (mDuration <= 0.0f || decoded < mDuration)
            return decoded;
    }
    return mDuration;
}

void TheoraVideoClip::update(float timeDelta)
{
    if (mDone)
        return;
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    feedAudio();
    const float before = mTimer->getTime();
    mTimer->update(timeDelta);
    const float now = mTimer->getTime();
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        // A clock driven by sound stops when the sound runs out; the picture must still reach its end.
        bool soundLeft = !mAudio.empty() && mAudio.front().iteration <= mIteration;
        // No more sound will come for the current pass: the stream ended, the decoder is already
        // in a later pass, or reading ahead for sound hit the end.
        bool nothingMoreNow = mEndOfStream || mDecodeIteration > mIteration || mAudioExhausted;
        // mTail stands in for the stalled clock. If it sticks at 9.5 in a 10 s clip and the steps
        // are 0.25, two updates raise mTail to 0.5 and t reaches 10.
        if (mTimer != &mDefaultTimer && !mTimer->isPaused() && timeDelta > 0.0f && now == before && !soundLeft &&
            nothingMoreNow && now + mTail < endTimeLocked())
            mTail += timeDelta;
        const float t = now + mTail;
        mTime = t;
        if (t >= endTimeLocked())
        {
            // The next pass starts only once the decoder has entered it. Otherwise the clip is
            // done when the stream has ended and the ready queue has drained, so a last picture
            // still waiting is not cut off.
            if (mDecodeIteration > mIteration)
                startNextIterationLocked(t - endTimeLocked());
            else if (mEndOfStream && mReady.empty() && !mAutoRestart)
                mDone = true;
        }
    }
    mManager.wakeWorker();
}

// Call with both the timer and the queue mutex held. Pictures and sound of the new pass may
// already be queued behind the old ones, so only entries with a lower iteration are removed.
void TheoraVideoClip::startNextIterationLocked(float overshoot)
{
    ++mIteration;
    while (!mReady.empty() && mReady.front()->mIteration < mIteration)
    {
        mFree.push_back(mReady.front());
        mReady.pop_front();
        ++mDropped;
    }
    while (!mAudio.empty() && mAudio.front().iteration < mIteration)
    {
        // mPendingAudioSamples must equal the samples held in mAudio, because needsWork,
        // audioStarvedLocked and waitForCache pace the decoding by it.
        mPendingAudioSamples -= static_cast<long>(mAudio.front().samples.size());
        mAudio.pop_front();
    }
    mShown = nullptr;
    // The time past the end carries into the next pass, so a loop keeps its pace.
    const float end = endTimeLocked();
    // With a 10 s clip and t at 10.25 the new pass starts at 0.25. An overshoot as long as the
    // clip or longer starts at 0.
    const float start = overshoot > 0.0f && overshoot < end ? overshoot : 0.0f;
    mTimer->seek(start);
    mTail = 0.0f;
    mTime = start;
}

// Call with the timer mutex held. At a clock time of 2 s, packets of the current pass that start
// at or before 3 s are handed on; those of a later pass stay queued until it begins.
void TheoraVideoClip::feedAudio()
{
    if (!mAudioInterface || mTimer->isPaused())
        return;
    const float horizon = mTimer->getTime() + AUDIO_LEAD;
    for (;;)
    {
        SAudioPacket packet;
        {
            std::lock_guard<std::mutex> queue(mQueueMutex);
            while (!mAudio.empty() && mAudio.front().iteration < mIteration)
            {
                mPendingAudioSamples -= static_cast<long>(mAudio.front().samples.size());
                mAudio.pop_front();
            }
            if (mAudio.empty() || mAudio.front().iteration != mIteration || mAudio.front().startTime > horizon)
                break;
            packet = std::move(mAudio.front());
            mAudio.pop_front();
            mPendingAudioSamples -= static_cast<long>(packet.samples.size());
        }
        // The queue mutex is released by now, so the worker can go on queueing while the output
        // takes the samples.
        mAudioInterface->insertData(packet.samples.data(), static_cast<int>(packet.samples.size()));
    }
}

void TheoraVideoClip::play()
{
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    mTimer->play();
}

void TheoraVideoClip::pause()
{
    std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
    mTimer->pause();
}

void TheoraVideoClip::stop()
{
    // The seek leaves the paused state alone, so the clip rests at frame 0 until play is called.
    // restart seeks in the same way but does not pause.
    pause();
    seekToFrame(0);
}

void TheoraVideoClip::restart()
{
    seekToFrame(0);
}

void TheoraVideoClip::seek(float time)
{
    // Written as a negation so that NaN also becomes 0. The cap below keeps the product within
    // int; 2.5 s at 24 fps gives frame 60.
    if (!(time > 0.0f) || mFPS <= 0.0f)
        time = 0.0f;
    seekToFrame(static_cast<int>(std::min(time * mFPS, 1.0e9f)));
}

void TheoraVideoClip::seekToFrame(int frame)
{
    frame = std::max(frame, 0);
    int frames = getNumFrames();
    // In a file of 250 frames at 25 fps, frame 300 becomes 249 and the time 9.96 s. With an
    // unknown count the target is not capped here, and decodeStep stops where the data ends.
    if (frames > 0)
        frame = std::min(frame, frames - 1);
    const float time = mFPS > 0.0f ? static_cast<float>(frame) / mFPS : 0.0f;
    {
        std::lock_guard<std::recursive_mutex> timer(mTimerMutex);
        {
            std::lock_guard<std::mutex> queue(mQueueMutex);
            // A decodeStep running now holds the old number, so its picture and sound are thrown
            // away when it finishes. A second seek before the worker gets here simply replaces the
            // first target.
            ++mGeneration;
            mSeekFrame = frame;
            mSeekTime = time;
            clearQueuesLocked();
            mEndOfStream = false;
            mRestartRequested = false;
            mAudioExhausted = false;
            // The decoder may already be a pass ahead; new frames must carry the iteration being
            // shown or getNextFrame would pass them over.
            mDecodeIteration = mIteration;
            mTail = 0.0f;
            mTime = time;
            mDone = false;
        }
        // Still under the timer mutex, so update cannot see the emptied queues together with the
        // old clock time.
        mTimer->seek(time);
    }
    mManager.wakeWorker();
}

// Call with mQueueMutex held. A buffer that decodeStep is filling is in neither queue; that step
// returns it itself.
void TheoraVideoClip::clearQueuesLocked()
{
    while (!mReady.empty())
    {
        mFree.push_back(mReady.front());
        mReady.pop_front();
    }
    mAudio.clear();
    mPendingAudioSamples = 0;
    mShown = nullptr;
}

float TheoraVideoClip::waitForCache(float desiredCacheFactor, float maxWaitTime)
{
    if (!(desiredCacheFactor > 0.0f))
        desiredCacheFactor = 0.0f;
    // Rounds up and asks for at least one frame: 0.5 of 5 buffers waits for 3.
    const int wanted = std::clamp(static_cast<int>(std::ceil(desiredCacheFactor * mPrecachedFrames)), 1, mPrecachedFrames);
    const auto wait = std::chrono::duration<float>(std::clamp(maxWaitTime, 0.0f, 60.0f));
    std::unique_lock<std::mutex> queue(mQueueMutex);
    mQueueChanged.wait_for(queue, wait, [&] {
        // Beyond this much sound the worker stops decoding, so waiting for more pictures would
        // only run into the time limit.
        const bool holdingForSound = mAudioFrequency > 0 && mAudioChannels > 0 &&
                                     static_cast<float>(mPendingAudioSamples) / static_cast<float>(mAudioFrequency * mAudioChannels) > MAX_AUDIO_AHEAD;
        // A clip with sound also waits for its first tenth of a second of sound.
        const bool soundReady = !mAudioInterface || mAudioExhausted ||
                                static_cast<float>(mPendingAudioSamples) >= 0.1f * static_cast<float>(mAudioFrequency * mAudioChannels);
        return (static_cast<int>(mReady.size()) >= wanted && soundReady) || (mEndOfStream && mSeekFrame < 0) || holdingForSound;
    });
    return static_cast<float>(mReady.size()) / static_cast<float>(mPrecachedFrames);
}

// The returned frame stays in the ready queue until popFrame, and null means nothing is due. At t
// = 0.1 with frames at 0, 0.04, 0.08 and 0.12, the first two are dropped and 0.08 is returned.
TheoraVideoFrame* TheoraVideoClip::getNextFrame()
{
    std::lock_guard<std::mutex> queue(mQueueMutex);
    const float t = mTime;
    while (!mReady.empty() && mReady.front()->mIteration < mIteration)
    {
        mFree.push_back(mReady.front());
        mReady.pop_front();
        ++mDropped;
    }
    // A frame whose successor is already due is too late to show.
    while (mReady.size() >= 2 && mReady[1]->mIteration == mIteration && mReady[1]->mTimeToDisplay <= t)
    {
        mFree.push_back(mReady.front());
        mReady.pop_front();
        ++mDropped;
    }
    mShown = nullptr;
    if (!mReady.empty() && mReady.front()->mIteration == mIteration && mReady.front()->mTimeToDisplay <= t)
        mShown = mReady.front();
    return mShown;
}

void TheoraVideoClip::popFrame()
{
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        // A seek or a new pass since getNextFrame has cleared mShown; popping anyway would discard
        // a picture nobody has seen.
        if (!mShown || mReady.empty() || mReady.front() != mShown)
            return;
        mFree.push_back(mReady.front());
        mReady.pop_front();
        mShown = nullptr;
        ++mDisplayed;
    }
    mManager.wakeWorker();
}

// Empties only the pictures: queued sound, the clock and the dropped count stay as they are.
void TheoraVideoClip::discardFrames()
{
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        while (!mReady.empty())
        {
            mFree.push_back(mReady.front());
            mReady.pop_front();
        }
        mShown = nullptr;
    }
    mManager.wakeWorker();
}

int TheoraVideoClip::getNumReadyFrames() const
{
    std::lock_guard<std::mutex> queue(mQueueMutex);
    return static_cast<int>(mReady.size());
}

int TheoraVideoClip::getNumDisplayedFrames() const
{
    std::lock_guard<std::mutex> queue(mQueueMutex);
    return mDisplayed;
}

int TheoraVideoClip::getNumDroppedFrames() const
{
    std::lock_guard<std::mutex> queue(mQueueMutex);
    return mDropped;
}

// Follows the same choices as decodeStep, so the two must change together. A seek comes first
// because it needs no free buffer, and a full pool leaves only starved sound to decode.
bool TheoraVideoClip::needsWork() const
{
    std::lock_guard<std::mutex> queue(mQueueMutex);
    if (mSeekFrame >= 0)
        return true;
    if (mFree.empty())
        return audioStarvedLocked();
    if (mRestartRequested)
        return true;
    if (mEndOfStream)
        return false;
    // 44100 Hz stereo holds 88200 samples a second, so decoding rests above 264600 pending
    // samples.
    if (mAudioFrequency > 0 && mAudioChannels > 0 &&
        static_cast<float>(mPendingAudioSamples) / static_cast<float>(mAudioFrequency * mAudioChannels) > MAX_AUDIO_AHEAD)
        return false;
    return true;
}

// Call with mQueueMutex held.
bool TheoraVideoClip::audioStarvedLocked() const
{
    // A full picture queue must not hold back the sound that the clock waits for.
    constexpr float STARVED = 0.5f;
    return mAudioInterface && !mAudioExhausted && !mEndOfStream && mAudioFrequency > 0 && mAudioChannels > 0 &&
           static_cast<float>(mPendingAudioSamples) / static_cast<float>(mAudioFrequency * mAudioChannels) < STARVED;
}

void TheoraVideoClip::pushAudio(const float* samples, int count, int generation, int iteration)
{
    const int channels = mAudioChannels;
    if (channels <= 0 || count <= 0 || !mAudioInterface)
        return;
    const long frames = count / channels;
    const long first = mAudioSamples;
    // Counts dropped sound too, since start times are worked out from the position in the stream.
    mAudioSamples += frames;
    // Sound from before a seek's target is dropped.
    long skip = static_cast<long>(std::ceil(mSkipAudioUntil * static_cast<float>(mAudioFrequency))) - first;
    // With 44000 frames already passed and a target of 1 s at 44100 Hz, 100 frames are skipped and
    // the packet starts at exactly 1 s.
    skip = std::clamp(skip, 0L, frames);
    if (skip >= frames)
        return;
    SAudioPacket packet;
    packet.iteration = iteration;
    packet.startTime = static_cast<float>(first + skip) / static_cast<float>(mAudioFrequency);
    packet.samples.assign(samples + skip * channels, samples + frames * channels);
    std::lock_guard<std::mutex> queue(mQueueMutex);
    // A seek during decoding has already cleared the queue; this packet belongs to the old
    // position.
    if (generation != mGeneration)
        return;
    mPendingAudioSamples += static_cast<long>(packet.samples.size());
    mAudio.push_back(std::move(packet));
}

// Does one piece of work per call: choose it under the queue mutex, decode without that mutex so
// the player is not held up, then publish the result if no seek came between. mDecodeMutex is held
// throughout and guards the decoder and the sound position.
void TheoraVideoClip::decodeStep()
{
    std::lock_guard<std::mutex> decode(mDecodeMutex);
    int generation = 0;
    int iteration = 0;
    int seekFrame = -1;
    bool restartRequested = false;
    bool audioOnly = false;
    TheoraVideoFrame* slot = nullptr;
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        generation = mGeneration;
        seekFrame = mSeekFrame;
        if (seekFrame >= 0)
        {
            mSeekFrame = -1;
            mSkipAudioUntil = mSeekTime;
        }
        else if (mFree.empty())
        {
            if (!audioStarvedLocked())
                return;
            audioOnly = true;
        }
        else
        {
            if (mRestartRequested)
            {
                mRestartRequested = false;
                restartRequested = true;
                ++mDecodeIteration;
            }
            else if (mEndOfStream)
            {
                return;
            }
            slot = mFree.back();
            mFree.pop_back();
        }
        // Read after a requested restart has raised it, so this step's sound is marked with the
        // new pass.
        iteration = mDecodeIteration;
    }
    auto audio = [&](const float* samples, int count) { pushAudio(samples, count, generation, iteration); };

    if (audioOnly)
    {
        const bool more = mDecoder->decodeAudioAhead(audio);
        std::lock_guard<std::mutex> queue(mQueueMutex);
        if (!more && generation == mGeneration)
            mAudioExhausted = true;
        mQueueChanged.notify_all();
        return;
    }

    if (seekFrame >= 0 || restartRequested)
    {
        mDecoder->restart();
        mAudioSamples = 0;
        if (restartRequested)
            mSkipAudioUntil = 0.0f;
        int skipped = 0;
        bool ended = false;
        // Reaches the target by decoding from the first frame without pictures, so frame 100 costs
        // 100 decodes. pushAudio drops the sound before the target. A plain restart has a target
        // of -1 and skips nothing.
        while (skipped < seekFrame && !ended)
        {
            if (mDecoder->decodeFrame(nullptr, audio))
                ++skipped;
            else
                ended = true;
        }
        std::lock_guard<std::mutex> queue(mQueueMutex);
        if (generation == mGeneration)
        {
            // The next picture is numbered from here, which makes it the seek's target frame.
            mDecodedFrames = skipped;
            mAudioExhausted = false;
            if (ended)
                mEndOfStream = true;
        }
        // A seek took no buffer, so the step ends here and the next one decodes the picture.
        if (seekFrame >= 0)
        {
            mQueueChanged.notify_all();
            return;
        }
    }

    const bool decoded = mDecoder->decodeFrame(slot->getBuffer(), audio);
    bool restartDecoder = false;
    {
        std::lock_guard<std::mutex> queue(mQueueMutex);
        if (generation != mGeneration)
        {
            mFree.push_back(slot);
        }
        else if (decoded)
        {
            // At 25 fps frame 50 is due at 2 s. Numbers start again at 0 in each new pass.
            slot->mFrameNumber = mDecodedFrames++;
            slot->mTimeToDisplay = mFPS > 0.0f ? static_cast<float>(slot->mFrameNumber) / mFPS : 0.0f;
            slot->mIteration = iteration;
            mReady.push_back(slot);
        }
        else
        {
            mFree.push_back(slot);
            if (mDecodedFrames > 0)
                mLastFrameCount = mDecodedFrames;
            // An auto-restarting clip decodes its next pass; a pass without a single frame ends it.
            if (mAutoRestart && mDecodedFrames > 0)
            {
                restartDecoder = true;
                // Runs ahead of mIteration, so the next pass is queued while the end of this one
                // is still showing.
                ++mDecodeIteration;
                mDecodedFrames = 0;
                mAudioExhausted = false;
            }
            else
            {
                mEndOfStream = true;
            }
        }
    }
    // Rewinding waits until the queue mutex is free; mDecodeMutex keeps other steps out meanwhile.
    // A seek's sound limit must not carry over into the new pass, so it returns to 0.
    if (restartDecoder)
    {
        mDecoder->restart();
        mAudioSamples = 0;
        mSkipAudioUntil = 0.0f;
    }
    mQueueChanged.notify_all();
}

