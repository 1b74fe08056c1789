/*
 * Stores a profile's name and settings as children of a "system" element, each with its text in a
 * "value" attribute. AppendValue writes this shape and ValueOf reads it, so Save and Load must use
 * the same element names. Load overwrites the stored settings even where the file has no value for
 * them.
 */
#include "core/BasePlayer.h"

#include "core/Console.h"
#include "core/NumberText.h"
#include "core/StringUtils.h"

#include <pugixml.hpp>

namespace TVZ
{
namespace
{
constexpr int PROFILE_KIND = 35;

void AppendValue(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).append_attribute("value").set_value(value.c_str());
}

const char* FlagText(bool flag)
{
    return flag ? "true" : "false";
}

// pugixml returns null handles for a missing child or attribute, and these read as an empty string
// or false, so callers need no check.
pugi::xml_attribute ValueOf(pugi::xml_node parent, const char* name)
{
    return parent.child(name).attribute("value");
}

// A volume of the file, kept within 0 to 100 (a missing one is 0).
float ReadVolume(pugi::xml_node system, const char* name)
{
    const char* text = ValueOf(system, name).value();
    const float volume = ParseFloatText(text);
    // A NaN would fail this test too and end as 0; 130 becomes 100 and -5 becomes 0, each with an
    // error line.
    if (volume >= 0.0f && volume <= 100.0f)
        return volume;
    PrintError("Profile %s \"%s\" is not within 0 to 100", name, text);
    return volume > 100.0f ? 100.0f : 0.0f;
}
} // namespace

CBasePlayer::CBasePlayer()
    : m_Name(L"Player")
{
}

void CBasePlayer::Reset()
{
    m_Created = true;
    m_Fullscreen = false;
    m_SoundVolume = 50.0f;
    m_MusicVolume = 50.0f;
    m_CustomCursor = false;
}

void CBasePlayer::Save(pugi::xml_node document)
{
    pugi::xml_node system = document.append_child("system");
    AppendValue(system, "name", WideToUtf8(m_Name));
    AppendValue(system, "created", FlagText(m_Created));
    AppendValue(system, "fullscreen", FlagText(m_Fullscreen));
    AppendValue(system, "sound_volume", FormatFloat9(m_SoundVolume));
    AppendValue(system, "music_volume", FormatFloat9(m_MusicVolume));
    AppendValue(system, "custom_cursor", FlagText(m_CustomCursor));
}

void CBasePlayer::Load(pugi::xml_node document)
{
    const pugi::xml_node system = document.child("system");
    // Without a stored name this gives an empty one, not the constructor's "Player".
    m_Name = Utf8ToWide(ValueOf(system, "name").value());
    m_Created = ValueOf(system, "created").as_bool();
    m_Fullscreen = ValueOf(system, "fullscreen").as_bool();
    m_SoundVolume = ReadVolume(system, "sound_volume");
    m_MusicVolume = ReadVolume(system, "music_volume");
    m_CustomCursor = ValueOf(system, "custom_cursor").as_bool();
}

void CBasePlayer::Refresh()
{
}

int CBasePlayer::GetKind()
{
    return PROFILE_KIND;
}
} // namespace TVZ
