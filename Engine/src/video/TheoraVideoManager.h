#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoClip;

// Owns the video clips and the worker thread that decodes them.
class TheoraVideoManager
{
public:
    using LogFunction = void (*)(const std::string& message);
    static constexpr int DEFAULT_PRECACHED_FRAMES = 8;

    explicit TheoraVideoManager(int workerThreads = 1);
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    // Opens a clip over the source, which the clip then owns; null (with a log line) when the
    // data is not a playable Ogg Theora file.
    TheoraVideoClip* createVideoClip(TheoraDataSource* source, int precachedFrames = DEFAULT_PRECACHED_FRAMES);
    // Stops decoding the clip and deletes it, with its source and audio output.
    void destroyVideoClip(TheoraVideoClip* clip);

    // Makes the audio output of each new clip with sound; not owned.
    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory);
    TheoraAudioInterfaceFactory* getAudioInterfaceFactory() const;
    // Where the player's messages go; null drops them.
    void setLogFunction(LogFunction function);
    void logMessage(const std::string& message) const;

    // Updates every clip.
    void update(float timeDelta);
    int getNumWorkerThreads() const;
    int getNumClips() const;

    // Tells the worker that a clip may have work again.
    void wakeWorker();

private:
    void workerLoop();
    TheoraVideoClip* pickClipLocked();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::vector<TheoraVideoClip*> mClips;
    std::vector<std::thread> mWorkers;
    bool mQuit = false;
    TheoraAudioInterfaceFactory* mFactory = nullptr;
    LogFunction mLog = nullptr;
};
