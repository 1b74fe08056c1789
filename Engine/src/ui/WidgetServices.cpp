/*
 * Gives widgets one static access point to the renderer, atlases, fonts, texts, paths, resources
 * and sound. Each getter first looks for a replacement in a shared SReplacements object and then
 * falls back to the running application, or to the default resource manager for resources. The
 * lookup helpers build on the getters and answer with a neutral value when a service is absent, so
 * callers need no null test of their own for them. Setters take effect from the next lookup on.
 */
#include "ui/WidgetServices.h"

#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "core/ResourcesMap.h"
#include "core/StringsManager.h"
#include "render/AtlasManager.h"
#include "render/FontManager.h"
#include "sound/SoundManager.h"

#include <atomic>
#include <mutex>

namespace TVZ::tarvel::ui
{
namespace
{
// The pointers are atomics, so each can be swapped without a lock. The two std::function objects
// cannot be copied atomically and share soundMutex instead. Pointers are stored without ownership:
// whoever sets a replacement keeps it alive until it is taken out again.
struct SReplacements
{
    std::atomic<TVZ::CRender*> render{nullptr};
    std::atomic<TVZ::CAtlasManager*> atlases{nullptr};
    std::atomic<TVZ::CFontManager*> fonts{nullptr};
    std::atomic<TVZ::CStringsManager*> strings{nullptr};
    std::atomic<TVZ::CResourcesMap*> map{nullptr};
    std::atomic<TVZ::CResourceManager*> cache{nullptr};
    std::mutex soundMutex;
    CWidgetServices::SoundPlayer sound;
    CWidgetServices::SoundPlayer stopper;
};

// Built on first use and not deleted, so lookups made during static destruction still find it.
SReplacements& Replacements()
{
    static SReplacements* replacements = new SReplacements();
    return *replacements;
}
} // namespace

TVZ::CRender* CWidgetServices::GetRender()
{
    // Loaded once into a local: a second load for the return could yield null if another thread
    // reset the replacement in between. The other getters follow the same pattern.
    if (TVZ::CRender* render = Replacements().render.load())
        return render;
    return g_Application ? &g_Application->m_Render : nullptr;
}

TVZ::CAtlasManager* CWidgetServices::GetAtlases()
{
    if (TVZ::CAtlasManager* atlases = Replacements().atlases.load())
        return atlases;
    return g_Application ? &g_Application->m_AtlasManager : nullptr;
}

TVZ::CFontManager* CWidgetServices::GetFonts()
{
    if (TVZ::CFontManager* fonts = Replacements().fonts.load())
        return fonts;
    return g_Application ? &g_Application->m_FontManager : nullptr;
}

TVZ::CStringsManager* CWidgetServices::GetStrings()
{
    if (TVZ::CStringsManager* strings = Replacements().strings.load())
        return strings;
    return g_Application ? &g_Application->m_Strings : nullptr;
}

TVZ::CResourcesMap* CWidgetServices::GetResourcesMap()
{
    if (TVZ::CResourcesMap* map = Replacements().map.load())
        return map;
    return g_Application ? &g_Application->m_ResourcesMap : nullptr;
}

TVZ::CResourceManager* CWidgetServices::GetResources()
{
    if (TVZ::CResourceManager* cache = Replacements().cache.load())
        return cache;
    // The fallback here is the default manager and not a member of g_Application, so it does not
    // depend on the application object.
    return TVZ::CResourceManager::GetDefault();
}

const TVZ::SAtlasFrame* CWidgetServices::FindFrame(const std::string& id)
{
    TVZ::CAtlasManager* atlases = GetAtlases();
    return atlases ? atlases->FindFrame(id) : nullptr;
}

TVZ::SFontInfo* CWidgetServices::GetFont(const std::string& name)
{
    TVZ::CFontManager* fonts = GetFonts();
    return fonts ? fonts->GetFont(name) : nullptr;
}

std::string CWidgetServices::GetRealPath(const std::string& path)
{
    TVZ::CResourcesMap* map = GetResourcesMap();
    // Without a map the path comes back unchanged.
    return map ? map->GetRealPath(path) : path;
}

std::string CWidgetServices::GetLanguage()
{
    TVZ::CStringsManager* strings = GetStrings();
    return strings ? strings->GetLanguage() : std::string();
}

std::wstring CWidgetServices::GetText(const std::string& key)
{
    TVZ::CStringsManager* strings = GetStrings();
    return strings ? strings->GetText(key) : std::wstring(L"default_text");
}

bool CWidgetServices::FileExists(const std::string& path)
{
    // Both the manager and its file system may be null; either case answers false.
    TVZ::CResourceManager* cache = GetResources();
    TVZ::IFileSystem* files = cache ? cache->GetFileSystem() : nullptr;
    return files && files->FileExists(path);
}

void CWidgetServices::PlaySound(const std::string& name)
{
    if (name.empty())
        return;
    // The player is copied under the lock and called after it is released. A player may therefore
    // call SetSoundPlayer or play another sound without deadlocking on soundMutex, and a long call
    // does not block other threads.
    SoundPlayer player;
    {
        std::lock_guard<std::mutex> lock(Replacements().soundMutex);
        player = Replacements().sound;
    }
    // A replacement takes the sound over completely; the application's sound manager is asked only
    // when the copy is empty.
    if (player)
        player(name);
    else if (g_Application)
        g_Application->GetSoundManager().Play(name);
}

void CWidgetServices::StopSound(const std::string& name)
{
    if (name.empty())
        return;
    // Same copy-then-call order as in PlaySound. The stopper is independent of the player, so
    // replacing one leaves the other with the application.
    SoundPlayer stopper;
    {
        std::lock_guard<std::mutex> lock(Replacements().soundMutex);
        stopper = Replacements().stopper;
    }
    if (stopper)
        stopper(name);
    else if (g_Application)
        g_Application->GetSoundManager().Stop(name);
}

void CWidgetServices::SetRender(TVZ::CRender* render)
{
    Replacements().render.store(render);
}

void CWidgetServices::SetAtlases(TVZ::CAtlasManager* atlases)
{
    Replacements().atlases.store(atlases);
}

void CWidgetServices::SetFonts(TVZ::CFontManager* fonts)
{
    Replacements().fonts.store(fonts);
}

void CWidgetServices::SetStrings(TVZ::CStringsManager* strings)
{
    Replacements().strings.store(strings);
}

void CWidgetServices::SetResourcesMap(TVZ::CResourcesMap* map)
{
    Replacements().map.store(map);
}

void CWidgetServices::SetResources(TVZ::CResourceManager* cache)
{
    Replacements().cache.store(cache);
}

void CWidgetServices::SetSoundPlayer(SoundPlayer player)
{
    std::lock_guard<std::mutex> lock(Replacements().soundMutex);
    // An empty function tests false in PlaySound, which is how passing null restores the
    // application's sound.
    Replacements().sound = std::move(player);
}

void CWidgetServices::SetSoundStopper(SoundPlayer stopper)
{
    std::lock_guard<std::mutex> lock(Replacements().soundMutex);
    Replacements().stopper = std::move(stopper);
}

// Goes through the setters one after another, so a lookup on another thread during the reset can
// still meet some of the replacements.
void CWidgetServices::Reset()
{
    SetRender(nullptr);
    SetAtlases(nullptr);
    SetFonts(nullptr);
    SetStrings(nullptr);
    SetResourcesMap(nullptr);
    SetResources(nullptr);
    SetSoundPlayer(nullptr);
    SetSoundStopper(nullptr);
}
} // namespace TVZ::tarvel::ui
