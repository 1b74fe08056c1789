#pragma once

#include "render/FontInfo.h"

#include <map>
#include <string>

namespace pugi
{
class xml_node;
}

namespace TVZ
{
class CResourceManager;

// The bitmap fonts named by the fonts list, by font name.
class CFontManager
{
public:
    // Loads every "font" of the list (through the default resource cache when none is given).
    void LoadFonts(const std::string& path);
    void LoadFonts(const std::string& path, CResourceManager& cache);

    // Reads the description of one list entry ("name", "descPath", "texturePath") into the map,
    // replacing a font of the same name.
    void LoadFont(const pugi::xml_node& entry);
    void LoadFont(const pugi::xml_node& entry, CResourceManager& cache);

    // The font of a name; a name not loaded is entered as an empty font (a text in it shows nothing).
    SFontInfo* GetFont(const std::string& name) { return &m_Fonts[name]; }
    // The font of a name, or null (nothing is entered).
    const SFontInfo* FindFont(const std::string& name) const;

    std::map<std::string, SFontInfo> m_Fonts;
};
} // namespace TVZ
