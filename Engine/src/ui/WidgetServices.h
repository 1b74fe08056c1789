#pragma once

#include <functional>
#include <string>

namespace TVZ
{
class CAtlasManager;
class CFontManager;
class CRender;
class CResourceManager;
class CResourcesMap;
class CSoundManager;
class CStringsManager;
class IFileSystem;
struct SAtlasFrame;
struct SFontInfo;
} // namespace TVZ

namespace TVZ::tarvel::ui
{
// The engine services that the visual widgets draw, sound and look things up through: the
// application's own, unless a test (or a tool) put others in their place. Each may be absent:
// without a renderer nothing is drawn, without a sound player nothing is heard.
class CWidgetServices
{
public:
    using SoundPlayer = std::function<void(const std::string& name)>;

    static TVZ::CRender* GetRender();
    static TVZ::CAtlasManager* GetAtlases();
    static TVZ::CFontManager* GetFonts();
    static TVZ::CStringsManager* GetStrings();
    static TVZ::CResourcesMap* GetResourcesMap();
    static TVZ::CResourceManager* GetResources();

    // The atlas frame of an image id, or null.
    static const TVZ::SAtlasFrame* FindFrame(const std::string& id);
    // The font of a name; an unknown name is entered as an empty font (null without fonts).
    static TVZ::SFontInfo* GetFont(const std::string& name);
    // The path through the edition's path map.
    static std::string GetRealPath(const std::string& path);
    // The current language of the texts ("" without texts).
    static std::string GetLanguage();
    // The text of a key in the current language ("default_text" without texts).
    static std::wstring GetText(const std::string& key);
    // Whether a data file exists (through the path map, the pack and the disk).
    static bool FileExists(const std::string& path);
    // Plays a sound by name; an empty name plays nothing.
    static void PlaySound(const std::string& name);
    // Stops a playing sound by name; an empty name stops nothing.
    static void StopSound(const std::string& name);

    // Replacements; null (or an empty player) goes back to the application's service.
    static void SetRender(TVZ::CRender* render);
    static void SetAtlases(TVZ::CAtlasManager* atlases);
    static void SetFonts(TVZ::CFontManager* fonts);
    static void SetStrings(TVZ::CStringsManager* strings);
    static void SetResourcesMap(TVZ::CResourcesMap* map);
    static void SetResources(TVZ::CResourceManager* cache);
    static void SetSoundPlayer(SoundPlayer player);
    static void SetSoundStopper(SoundPlayer stopper);
    // Every replacement dropped.
    static void Reset();
};
} // namespace TVZ::tarvel::ui
