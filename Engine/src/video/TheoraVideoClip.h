#pragma once

#include "video/TheoraTimer.h"
#include "video/TheoraVideoFrame.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TheoraAudioInterface;
class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraDecoder;
class TheoraVideoManager;

// One playing video: the manager's worker decodes it into a bounded queue of frames;
// the main thread advances its timer, passes the decoded sound on and takes the frames.
class TheoraVideoClip
{
public:
    ~TheoraVideoClip();
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

    // Picture size (the displayed region), the encoded frame size and the picture's offset in it.
    int getWidth() const;
    int getHeight() const;
    int getFrameWidth() const;
    int getFrameHeight() const;
    int getPictureOffsetX() const;
    int getPictureOffsetY() const;
    // 0 4:2:0, 2 4:2:2, 3 4:4:4 (frames are always red, green, blue bytes).
    int getPixelFormat() const;
    float getFPS() const;
    int getNumFrames() const;
    float getDuration() const;
    std::string getName() const;

    bool hasAudio() const;
    int getAudioChannels() const;
    int getAudioFrequency() const;
    TheoraAudioInterface* getAudioInterface() const;

    // The clock; an audio output sets itself here. Null gives the clip its own plain timer back.
    TheoraTimer* getTimer() const;
    void setTimer(TheoraTimer* timer);
    // The clip's time (timer time, and time the audio could not account for).
    float getTimePosition() const;

    void setAutoRestart(bool restart);
    bool getAutoRestart() const;
    // True once a clip without auto-restart has shown its last frame for its time.
    bool isDone() const;
    bool isPaused() const;

    // Main thread, once per frame: passes the decoded sound on, advances the timer,
    // and starts the next pass of an auto-restarting clip.
    void update(float timeDelta);
    void play();
    void pause();
    // Pauses and goes back to frame 0.
    void stop();
    void restart();
    void seek(float time);
    void seekToFrame(int frame);

    // Waits until this share of the frame queue is decoded, at most this long (seconds).
    float waitForCache(float desiredCacheFactor = 0.5f, float maxWaitTime = 1.0f);

    // The newest frame due at the current time (late ones are dropped); null when none is due.
    TheoraVideoFrame* getNextFrame();
    // Removes the frame given by getNextFrame, counted as shown.
    void popFrame();
    // Empties the frame queue.
    void discardFrames();

    int getNumPrecachedFrames() const;
    int getNumReadyFrames() const;
    int getNumDisplayedFrames() const;
    int getNumDroppedFrames() const;

private:
    friend class TheoraVideoManager;

    struct SAudioPacket
    {
        int iteration = 0;
        float startTime = 0.0f;
        std::vector<float> samples;
    };

    TheoraVideoClip(TheoraVideoManager& manager, std::unique_ptr<TheoraDataSource> source, int precachedFrames);
    bool open(TheoraAudioInterfaceFactory* factory, std::string& error);

    // Worker side.
    bool needsWork() const;
    bool audioStarvedLocked() const;
    void decodeStep();

    void clearQueuesLocked();
    void feedAudio();
    void startNextIterationLocked(float overshoot);
    float endTimeLocked() const;
    void pushAudio(const float* samples, int count, int generation, int iteration);

    TheoraVideoManager& mManager;
    std::unique_ptr<TheoraDataSource> mSource;
    std::unique_ptr<TheoraDecoder> mDecoder;
    std::string mName;
    int mPrecachedFrames;

    // Fixed after open.
    int mWidth = 0;
    int mHeight = 0;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mPixelFormat = 0;
    float mFPS = 0.0f;
    int mAudioChannels = 0;
    int mAudioFrequency = 0;

    // Queues and decoding progress, under mQueueMutex.
    mutable std::mutex mQueueMutex;
    std::condition_variable mQueueChanged;
    std::vector<std::unique_ptr<TheoraVideoFrame>> mFrames;
    std::deque<TheoraVideoFrame*> mReady;
    std::vector<TheoraVideoFrame*> mFree;
    std::deque<SAudioPacket> mAudio;
    int mGeneration = 0;      // raised by every seek; older decoding results are thrown away
    int mSeekFrame = -1;      // frame the worker is to seek to
    int mDecodeIteration = 0; // pass the decoder is in
    int mDecodedFrames = 0;   // frames decoded in that pass
    long mAudioSamples = 0;   // samples per channel decoded in that pass (worker)
    int mLastFrameCount = 0;  // frames of a whole pass, once one has ended
    bool mEndOfStream = false;
    bool mRestartRequested = false; // auto-restart switched on after the stream ended
    bool mAudioExhausted = false;   // no more sound in this pass
    float mSeekTime = 0.0f;
    long mPendingAudioSamples = 0;  // samples in mAudio, all channels

    // Worker only (under mDecodeMutex).
    std::mutex mDecodeMutex;
    float mSkipAudioUntil = 0.0f;   // sound before this time (after a seek) is dropped

    // Under the manager's lock.
    bool mBusy = false;
    bool mRemoved = false;

    // Main thread: the timer and the audio output.
    mutable std::recursive_mutex mTimerMutex;
    TheoraTimer mDefaultTimer;
    TheoraTimer* mTimer = &mDefaultTimer;
    std::unique_ptr<TheoraAudioInterface> mAudioInterface;
    int mIteration = 0; // pass being shown
    float mDuration = 0.0f;
    float mTail = 0.0f;
    std::atomic<float> mTime{0.0f};
    std::atomic<bool> mAutoRestart{false};
    std::atomic<bool> mDone{false};
    TheoraVideoFrame* mShown = nullptr;
    int mDisplayed = 0;
    int mDropped = 0;
};
