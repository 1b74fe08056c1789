#pragma once

#include <pugixml.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TVZ
{
class CConfig;
class CResourceManager;
class IFileSystem;

// The texts of every language of the strings file by key, in the program's own form (root
// attribute version="TVQ") or the XML spreadsheet form. A text "#key" stands for another key's
// text and is resolved once. Safe to use from several threads (a lock of its own).
class CStringsManager
{
public:
    static constexpr const char* kFallbackLanguage = "en";
    // How many "#" aliases one lookup follows before it gives the default text.
    static constexpr int kMaxAliasDepth = 16;

    CStringsManager();

    // What Load reads through: the cache, the file system (the "localization/<lang>" test), the
    // configuration ("locale") and the application's language, which Load fills when it is empty.
    void SetResourceManager(CResourceManager* cache) { m_Cache = cache; }
    void SetFileSystem(IFileSystem* files) { m_Files = files; }
    void SetConfig(const CConfig* config) { m_Config = config; }
    void SetLanguageStore(std::string* language) { m_LanguageStore = language; }

    // Chooses the language and reads the file, replacing all tables.
    void Load(const std::string& path);
    // Reads the own form from a document (appends to the tables).
    void LoadStringsXml(const pugi::xml_node& document);
    // Reads the spreadsheet form from a document (appends to the tables).
    void LoadSpreadsheetXml(const pugi::xml_node& document);

    // The key's text in the current language, or "default_text". The reference stays valid
    // until the next Load.
    const std::wstring& GetText(const std::string& key);
    // The key has an entry in the current language.
    bool HasText(const std::string& key) const;

    const std::string& GetLanguage() const { return m_Language; }
    // Sets the current language without reloading (tests and tools).
    void SetLanguage(const std::string& language)
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        m_Language = language;
    }
    const std::wstring& GetDefaultText() const { return m_DefaultText; }
    // The language codes that the file holds.
    std::vector<std::string> GetLanguages() const;

private:
    void Clear();
    const std::wstring& Lookup(const std::string& key, int depth);

    std::string m_Language;
    std::wstring m_DefaultText;
    std::map<std::string, std::vector<std::wstring>> m_Texts;
    std::map<std::string, int> m_KeyPositions;
    std::map<int, std::string> m_LanguageColumns;

    CResourceManager* m_Cache = nullptr;
    IFileSystem* m_Files = nullptr;
    const CConfig* m_Config = nullptr;
    std::string* m_LanguageStore = nullptr;
    mutable std::recursive_mutex m_Mutex;
};
} // namespace TVZ
