#pragma once

#include <string>

namespace pugi
{
class xml_node;
}

namespace TVZ
{
// The engine's part of a player profile: name and the settings that follow the player.
class CBasePlayer
{
public:
    CBasePlayer();
    virtual ~CBasePlayer() = default;

    // Created, windowed, both volumes 50, system cursor; name, index and corrupted flag stay.
    virtual void Reset();
    // Appends the element "system" (name and settings) to the profile document.
    virtual void Save(pugi::xml_node document);
    // Reads the first "system" element of the document; what is missing gives "", false or 0.
    virtual void Load(pugi::xml_node document);
    // A hook for the game's profile; does nothing here.
    virtual void Refresh();
    // The kind of profile, a constant.
    virtual int GetKind();

    std::wstring GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

    bool m_Created = false;   // the slot holds a player
    bool m_Corrupted = false; // its file failed the length check at load
    std::wstring m_Name;
    int m_Index = -1; // place in the players list; -1 for the spare profile
    bool m_Fullscreen = false;
    float m_SoundVolume = 50.0f; // 0 to 100
    float m_MusicVolume = 50.0f; // 0 to 100
    bool m_CustomCursor = false; // the game draws its own cursor
};
} // namespace TVZ
