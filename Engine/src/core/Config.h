#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>

namespace TVZ
{
class CResourceManager;
class IFileSystem;

// Typed values (int, float, bool, string) by key, read from the configuration XML form:
// <elements><element id="..." type="int|float|bool|string" value="..."/>...</elements>.
// The four maps are independent; a getter leaves the caller's default when its map lacks the key.
class CConfig
{
public:
    CConfig() = default;
    CConfig(const CConfig&) = default;
    CConfig& operator=(const CConfig&) = default;

    // Loads a configuration file through the application's cache (CResourceManager::GetDefault).
    // Always true; a missing or malformed file empties the store.
    bool LoadFromResource(const std::string& path);
    // The same through the given cache.
    bool LoadFromResource(CResourceManager& cache, const std::string& path);
    // Replaces the values with the "element" children of the node. Always true.
    bool LoadFromXml(const pugi::xml_node& node);

    void GetInt(const std::string& key, int& value) const;
    void GetFloat(const std::string& key, float& value) const;
    void GetBool(const std::string& key, bool& value) const;
    void GetString(const std::string& key, std::string& value) const;

    bool HasInt(const std::string& key) const { return m_Ints.count(key) != 0; }
    bool HasFloat(const std::string& key) const { return m_Floats.count(key) != 0; }
    bool HasBool(const std::string& key) const { return m_Bools.count(key) != 0; }
    bool HasString(const std::string& key) const { return m_Strings.count(key) != 0; }

    void SetInt(const std::string& key, int value) { m_Ints[key] = value; }
    void SetFloat(const std::string& key, float value) { m_Floats[key] = value; }
    void SetBool(const std::string& key, bool value) { m_Bools[key] = value; }
    void SetString(const std::string& key, const std::string& value) { m_Strings[key] = value; }

    // Empties the four maps (the name stays).
    void Clear();
    bool IsEmpty() const;

    // The path it was last loaded from; empty for a store built in memory or read from the save folder.
    const std::string& GetName() const { return m_Name; }

    const std::map<std::string, int>& GetInts() const { return m_Ints; }
    const std::map<std::string, float>& GetFloats() const { return m_Floats; }
    const std::map<std::string, bool>& GetBools() const { return m_Bools; }
    const std::map<std::string, std::string>& GetStrings() const { return m_Strings; }

    bool operator==(const CConfig& other) const = default;

private:
    std::map<std::string, int> m_Ints;
    std::map<std::string, float> m_Floats;
    std::map<std::string, bool> m_Bools;
    std::map<std::string, std::string> m_Strings;
    std::string m_Name;
};

// Save-folder configuration files: the configuration XML scrambled byte by byte with a fixed key.

// The one-byte key of every scrambled file of the save folder (obfuscation, not a secret).
constexpr unsigned char kSaveFolderKey = 0xA7;
// Exclusive-or of every byte with the key: the same call scrambles and unscrambles.
void ScrambleSaveBytes(std::string& bytes);
// The players manager calls these with its save folder (a wide path ending with "/").

// Writes the store as save folder + file name (ints "%d", then bools, floats "%.9g", strings),
// through a temporary file renamed into place; false with an "ERROR: " line on failure.
bool SaveConfigFile(IFileSystem& files, const CConfig& store, const std::wstring& saveFolder,
                    const std::string& fileName);

// Reads save folder + file name; an empty store when it is missing. Any document element is
// accepted; ints may be hexadecimal, bools are true for a first character 1, t, T, y or Y.
CConfig LoadConfigFile(IFileSystem& files, const std::wstring& saveFolder, const std::string& fileName);

// The serialised, scrambled form of a store and back (what the two functions above write and read).
std::string ScrambleConfig(const CConfig& store);
CConfig UnscrambleConfig(const std::string& bytes);
} // namespace TVZ
