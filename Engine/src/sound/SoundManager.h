#pragma once

#include "platform/AudioDevice.h"
#include "sound/Sound.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pugi
{
class xml_document;
}

namespace TVZ
{
class CResourceManager;

// Sounds and music by name, in groups with their own volumes, on a pool of 16 sources.
// Every operation may be called from any thread: the tables take a lock of their own.
class CSoundManager
{
public:
    static constexpr int MAX_SOURCES = 16;

    struct SSourceEntry
    {
        AudioHandle source = 0;
        bool free = true;
    };

    // Reads a sounds list; the document stays alive while the returned pointer does.
    using ListLoader = std::function<std::shared_ptr<const pugi::xml_document>(const std::string& path)>;
    // Reads the bytes of an Ogg file; empty data when the file is missing.
    using DataLoader = std::function<SSoundData(const std::string& path)>;
    // Whether the game window is in the foreground; asked by the focus watch.
    using ForegroundQuery = std::function<bool()>;

    CSoundManager();
    explicit CSoundManager(std::unique_ptr<IAudioDevice> device);
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Lists and Ogg files from the resource cache: a list is given back once read, a sound
    // holds its file for its whole life.
    void SetResourceManager(CResourceManager* cache);
    // Where lists and files come from, and how the focus is read; set before Init.
    void SetListLoader(ListLoader loader);
    void SetDataLoader(DataLoader loader);
    void SetForegroundQuery(ForegroundQuery query);

    // Opens the default device, fills the pool and starts the focus watch.
    void Init();
    // Adds the sounds of a list whose names are new.
    void LoadSounds(const std::string& path);

    void Play(const std::string& name);
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name);
    // Streams every sound; once per update.
    void Update();
    void SetGroupVolume(float volume, const std::string& group);
    void StopGroup(const std::string& group);
    void PauseAll();
    void ResumeAll();

    // The first free source of the pool, marked taken; 0 when every source is busy.
    AudioHandle AcquireSource();
    // Marks every pool entry with this source free.
    void ReleaseSource(AudioHandle source);

    // Body of the focus watch: every 33 ms, pause when the window left the foreground, resume when it is back.
    void WatchThread();
    // After the frame loop: ends the watch, resumes, closes the device, forgets every sound.
    void Shutdown();

    // The sound of a name, or null; sounds live until shut-down.
    CSound* GetSound(const std::string& name);
    std::vector<std::string> GetSoundNames();
    // The audio device (every operation does nothing while it is not open).
    IAudioDevice* GetDevice();
    bool IsRunning() const { return m_Running; }
    bool IsListLoaded() const { return m_ListLoaded; }
    int GetPoolSize();
    int GetFreeSourceCount();

    // The tables' lock (recursive); sounds take it in Play, Stop and UpdateStream.
    std::recursive_mutex& GetLock() { return m_Mutex; }
    SSoundData LoadData(const std::string& path);

private:
    void StopWatch();

    std::unique_ptr<IAudioDevice> m_Device;
    std::atomic<bool> m_Running{true};
    std::atomic<bool> m_ListLoaded{false};
    std::map<std::string, std::unique_ptr<CSound>> m_Sounds;
    std::vector<SSourceEntry> m_Pool;
    std::atomic<bool> m_Quit{false};

    std::recursive_mutex m_Mutex;
    ListLoader m_ListLoader;
    DataLoader m_DataLoader;
    ForegroundQuery m_Foreground;
    std::thread m_Watch;
    std::mutex m_WatchMutex;
    std::condition_variable m_WatchWake;
};
} // namespace TVZ
