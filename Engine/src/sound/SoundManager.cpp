/*
 * Keeps a table of named sounds and a pool of device sources for them, and runs a thread that
 * pauses and resumes the sounds with the window's focus. Init opens the device, fills the pool and
 * starts the thread; LoadSounds then builds the sounds, and Update refills streams once a load has
 * ended. Table, pool and loaders share one recursive mutex, because methods holding it call others
 * that take it again. Shutdown joins the thread, then drops sounds, sources and device in that
 * order.
 */
#include "sound/SoundManager.h"

#include "core/Console.h"
#include "core/OGGResource.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

#include <pugixml.hpp>

#include <chrono>
#include <utility>

namespace TVZ
{
namespace
{
constexpr auto WATCH_INTERVAL = std::chrono::milliseconds(33);

// Booleans of the list: true when the text begins with 1, t, T, y or Y.
bool ReadFlag(const pugi::xml_node& node, const char* name)
{
    // A missing attribute reads as an empty string and gives false; "yes" and "10" give true, "on"
    // gives false.
    const char* text = node.attribute(name).value();
    switch (text[0])
    {
    case '1': case 't': case 'T': case 'y': case 'Y': return true;
    default: return false;
    }
}
} // namespace

CSoundManager::CSoundManager()
    : CSoundManager(CreateOpenALDevice())
{
}

// The device must not be null: Init and Shutdown call it unchecked, and the destructor runs
// Shutdown even when Init never ran.
CSoundManager::CSoundManager(std::unique_ptr<IAudioDevice> device)
    : m_Device(std::move(device))
{
}

CSoundManager::~CSoundManager()
{
    Shutdown();
}

// A null cache leaves the loaders as they were. Both loaders keep the raw pointer, so the cache
// must outlive their last use and the last document they returned.
void CSoundManager::SetResourceManager(CResourceManager* cache)
{
    if (!cache)
        return;
    SetListLoader([cache](const std::string& path) -> std::shared_ptr<const pugi::xml_document> {
        CXMLResource* resource = cache->GetXMLResource(path);
        if (!resource)
            return nullptr;
        // Given back by hand on this path, since no deleter exists yet to do it.
        if (!resource->GetDocument())
        {
            cache->ReleaseResource(resource);
            return nullptr;
        }
        // The list goes back to the cache when the reader lets go of the document.
        return std::shared_ptr<const pugi::xml_document>(resource->GetDocument(),
                                                         [cache, resource](const pugi::xml_document*) { cache->ReleaseResource(resource); });
    });
    SetDataLoader([cache](const std::string& path) {
        SSoundData result;
        COGGResource* resource = cache->GetOGGResource(path);
        if (!resource)
            return result;
        if (!resource->GetData() || resource->GetSize() == 0)
        {
            cache->ReleaseResource(resource);
            return result;
        }
        result.data = resource->GetData();
        result.size = resource->GetSize();
        result.holder = std::shared_ptr<const void>(resource, [](const void*) {}); // never given back
        return result;
    });
}

void CSoundManager::SetListLoader(ListLoader loader)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_ListLoader = std::move(loader);
}

void CSoundManager::SetDataLoader(DataLoader loader)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_DataLoader = std::move(loader);
}

void CSoundManager::SetForegroundQuery(ForegroundQuery query)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Foreground = std::move(query);
}

void CSoundManager::Init()
{
    // Cleared before the thread starts: an earlier Shutdown leaves it true, and the new thread
    // would end at once.
    m_Quit = false;
    if (!m_Device->Open())
    {
        PrintNote("Default sound device not present");
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        while (static_cast<int>(m_Pool.size()) < MAX_SOURCES)
        {
            AudioHandle source = m_Device->CreateSource();
            // A device that yields 12 sources leaves a pool of 12. No zero handle enters the pool,
            // so AcquireSource can return 0 for "none".
            if (!source)
                break;
            m_Pool.push_back({source, true});
        }
        PrintNote("Sound Buffers count: %d", static_cast<int>(m_Pool.size()));
        m_Running = true;
        m_ListLoaded = false;
    }
    // A repeated Init keeps the running thread; assigning over a joinable std::thread would
    // terminate the program.
    if (!m_Watch.joinable())
        m_Watch = std::thread(&CSoundManager::WatchThread, this);
}

void CSoundManager::LoadSounds(const std::string& path)
{
    ListLoader loader;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        // Copied under the lock but called outside it, so a slow read does not hold up playback on
        // other threads.
        loader = m_ListLoader;
    }
    std::shared_ptr<const pugi::xml_document> document = loader ? loader(path) : nullptr;
    if (document)
    {
        pugi::xml_node root = document->document_element();
        for (pugi::xml_node node = root.child("sound"); node; node = node.next_sibling("sound"))
        {
            std::string name = node.attribute("name").value();
            {
                std::lock_guard<std::recursive_mutex> lock(m_Mutex);
                // Tested here as well as by the emplace, to spare decoding a file whose sound
                // would be dropped.
                if (m_Sounds.count(name))
                    continue;
            }
            // Decoding runs outside the lock, so playing and streaming go on meanwhile.
            auto sound = std::make_unique<CSound>(*this);
            float volume = node.attribute("volume").as_float(1.0f);
            if (!node.attribute("volume"))
                volume = 1.0f;
            sound->Init(node.attribute("path").value(), ReadFlag(node, "looped"), ReadFlag(node, "streamed"), volume);
            sound->SetGroup(node.attribute("group").value());
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            m_Sounds.emplace(name, std::move(sound)); // a name that arrived meanwhile keeps its first sound
        }
    }
    // Set after a failed read too, so Update and SetGroupVolume no longer return early.
    m_ListLoaded = true;
}

void CSoundManager::Play(const std::string& name)
{
    // Held over lookup and call: Shutdown needs this lock to clear the table, so the sound cannot
    // vanish in between. An unknown name is ignored.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (CSound* sound = GetSound(name))
        sound->Play();
}

void CSoundManager::Stop(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (CSound* sound = GetSound(name))
        sound->Stop();
}

bool CSoundManager::IsPlaying(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    CSound* sound = GetSound(name);
    return sound && sound->IsPlaying();
}

void CSoundManager::Update()
{
    if (!m_ListLoaded)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& entry : m_Sounds)
        entry.second->UpdateStream();
}

// Volumes live in the sounds, not per group, so a call reaches just the sounds now in the table
// and does nothing before the first load ends.
void CSoundManager::SetGroupVolume(float volume, const std::string& group)
{
    if (!m_ListLoaded)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& entry : m_Sounds)
        if (entry.second->GetGroup() == group)
            entry.second->SetGroupVolume(volume);
}

void CSoundManager::StopGroup(const std::string& group)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& entry : m_Sounds)
        if (entry.second->GetGroup() == group)
            entry.second->Stop();
}

void CSoundManager::PauseAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& entry : m_Sounds)
        entry.second->PauseByFocus();
    // Changed under the same lock as the sounds, so the watch cannot find the flag out of step
    // with them.
    m_Running = false;
}

void CSoundManager::ResumeAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto& entry : m_Sounds)
        entry.second->ResumeFromFocus();
    m_Running = true;
}

AudioHandle CSoundManager::AcquireSource()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (SSourceEntry& entry : m_Pool)
    {
        if (entry.free)
        {
            // Marked before the lock is let go, so two threads cannot get the same source.
            entry.free = false;
            return entry.source;
        }
    }
    return 0;
}

void CSoundManager::ReleaseSource(AudioHandle source)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (SSourceEntry& entry : m_Pool)
        if (entry.source == source)
            entry.free = true;
}

void CSoundManager::WatchThread()
{
    std::unique_lock<std::mutex> wait(m_WatchMutex);
    while (!m_Quit)
    {
        m_WatchWake.wait_for(wait, WATCH_INTERVAL, [this] { return m_Quit.load(); });
        if (m_Quit)
            break;
        // Released during the pass, so StopWatch can set its flag while the query or a pause is
        // still running.
        wait.unlock();
        ForegroundQuery query;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            query = m_Foreground;
        }
        // Asked without the tables' lock, so a slow query does not block playing. With no query
        // set, the game counts as in front.
        const bool foreground = query ? query() : true;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            // m_Running holds the last state applied, so sounds are touched on a change only: a
            // second in the background brings one PauseAll, not thirty.
            if (m_Running && !foreground)
                PauseAll();
            else if (!m_Running && foreground)
                ResumeAll();
        }
        wait.lock();
    }
}

void CSoundManager::StopWatch()
{
    {
        std::lock_guard<std::mutex> wait(m_WatchMutex);
        // Set under the watch mutex, so it cannot fall between the thread's test and its sleep,
        // where the notify would be lost.
        m_Quit = true;
    }
    m_WatchWake.notify_all();
    if (m_Watch.joinable())
        m_Watch.join();
}

void CSoundManager::Shutdown()
{
    // Must come before the lock: the watch takes the same mutex, and joining it while holding that
    // would deadlock.
    StopWatch();
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ResumeAll();
    // The sounds give their buffers back while the device still stands.
    m_Sounds.clear();
    for (SSourceEntry& entry : m_Pool)
        m_Device->DeleteSource(entry.source);
    m_Pool.clear();
    m_Device->Close();
    m_ListLoaded = false;
}

// The pointer outlives the lock taken here. Later insertions do not move the sound, so it stays
// valid until Shutdown clears the table.
CSound* CSoundManager::GetSound(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto it = m_Sounds.find(name);
    return it == m_Sounds.end() ? nullptr : it->second.get();
}

std::vector<std::string> CSoundManager::GetSoundNames()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<std::string> names;
    // Follows the map's order, so the names come out sorted.
    for (auto& entry : m_Sounds)
        names.push_back(entry.first);
    return names;
}

IAudioDevice* CSoundManager::GetDevice()
{
    return m_Device.get();
}

int CSoundManager::GetPoolSize()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Pool.size());
}

int CSoundManager::GetFreeSourceCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int count = 0;
    for (const SSourceEntry& entry : m_Pool)
        count += entry.free ? 1 : 0;
    return count;
}

// With no loader set, the result has null data and size 0.
SSoundData CSoundManager::LoadData(const std::string& path)
{
    DataLoader loader;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        loader = m_DataLoader;
    }
    return loader ? loader(path) : SSoundData{};
}
} // namespace TVZ
