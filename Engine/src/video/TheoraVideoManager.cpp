/*
 * Keeps the list of open clips and runs worker threads that pick one clip, decode one step of it
 * and look again. mMutex guards the list, the quit flag, the clips' busy and removed marks, the
 * factory and the log function; a worker lets go of it while it decodes. A clip joins the list
 * only once it has opened, and is deleted only when no worker is inside it.
 */
#include "video/TheoraVideoManager.h"

#include "video/TheoraDataSource.h"
#include "video/TheoraVideoClip.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>

namespace
{
// The worker looks again this often even when nobody woke it (a timer that moved on).
constexpr auto WORKER_IDLE_WAIT = std::chrono::milliseconds(10);
} // namespace

TheoraVideoManager::TheoraVideoManager(int workerThreads)
{
    // A count of 0 or less gives one worker, and 9 gives four.
    workerThreads = std::clamp(workerThreads, 1, 4);
    for (int i = 0; i < workerThreads; ++i)
        mWorkers.emplace_back(&TheoraVideoManager::workerLoop, this);
}

TheoraVideoManager::~TheoraVideoManager()
{
    {
        // Set under the lock, so that no worker can test the flag, miss the wake and then go to
        // sleep.
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    // Joined before the clips are deleted, because a worker may still be inside a clip's
    // decodeStep.
    for (std::thread& worker : mWorkers)
        worker.join();
    for (TheoraVideoClip* clip : mClips)
        delete clip;
}

TheoraVideoClip* TheoraVideoManager::createVideoClip(TheoraDataSource* source, int precachedFrames)
{
    std::unique_ptr<TheoraDataSource> owned(source);
    if (!owned)
        return nullptr;
    std::string name = owned->repr();
    std::unique_ptr<TheoraVideoClip> clip(new TheoraVideoClip(*this, std::move(owned), precachedFrames));
    std::string error;
    bool opened = false;
    try
    {
        // The clip is not in mClips yet, so no worker can pick it while it opens.
        opened = clip->open(getAudioInterfaceFactory(), error);
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
    }
    if (!opened)
    {
        logMessage("ERROR: cannot open video " + name + ": " + error);
        return nullptr;
    }
    TheoraVideoClip* result = clip.release();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClips.push_back(result);
    }
    mWake.notify_all();
    return result;
}

void TheoraVideoManager::destroyVideoClip(TheoraVideoClip* clip)
{
    if (!clip)
        return;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        auto it = std::find(mClips.begin(), mClips.end(), clip);
        if (it == mClips.end())
            return;
        // The wait below lets go of mMutex; this mark keeps the workers from picking the clip
        // again meanwhile.
        clip->mRemoved = true;
        mIdle.wait(lock, [clip] { return !clip->mBusy; });
        // Searched for again, since the list may have changed during the wait and made the
        // iterator invalid.
        mClips.erase(std::find(mClips.begin(), mClips.end(), clip));
    }
    delete clip;
}

void TheoraVideoManager::setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFactory = factory;
}

TheoraAudioInterfaceFactory* TheoraVideoManager::getAudioInterfaceFactory() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFactory;
}

void TheoraVideoManager::setLogFunction(LogFunction function)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLog = function;
}

void TheoraVideoManager::logMessage(const std::string& message) const
{
    LogFunction log;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        log = mLog;
    }
    if (log)
        log(message);
}

void TheoraVideoManager::update(float timeDelta)
{
    std::vector<TheoraVideoClip*> clips;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // mMutex is not recursive, so the clips run from a copy and can call logMessage without a
        // deadlock.
        clips = mClips;
    }
    for (TheoraVideoClip* clip : clips)
        clip->update(timeDelta);
}

int TheoraVideoManager::getNumWorkerThreads() const
{
    return static_cast<int>(mWorkers.size());
}

int TheoraVideoManager::getNumClips() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mClips.size());
}

void TheoraVideoManager::wakeWorker()
{
    mWake.notify_all();
}

TheoraVideoClip* TheoraVideoManager::pickClipLocked()
{
    // The clip with the fewest frames ready goes first.
    TheoraVideoClip* best = nullptr;
    int bestReady = 0;
    for (TheoraVideoClip* clip : mClips)
    {
        if (clip->mBusy || clip->mRemoved || !clip->needsWork())
            continue;
        // With 3, 1 and 1 frames ready the second clip wins, as a tie keeps the earlier one.
        int ready = clip->getNumReadyFrames();
        if (!best || ready < bestReady)
        {
            best = clip;
            bestReady = ready;
        }
    }
    return best;
}

void TheoraVideoManager::workerLoop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mQuit)
    {
        TheoraVideoClip* clip = pickClipLocked();
        if (!clip)
        {
            mWake.wait_for(lock, WORKER_IDLE_WAIT);
            continue;
        }
        clip->mBusy = true;
        // Decoding runs without the lock; mBusy keeps the other workers and destroyVideoClip away
        // from the clip until it is cleared.
        lock.unlock();
        clip->decodeStep();
        lock.lock();
        clip->mBusy = false;
        mIdle.notify_all();
    }
}
