/*
 * Keeps one list of texts per language and a map from key to list position, so a lookup joins
 * m_KeyPositions with the list of m_Language. Load picks the language, empties the tables and
 * passes the cached document to one of two readers, chosen by the root's version attribute. The
 * setters have to run before Load, which takes its sources from them; without a cache the tables
 * stay empty and GetText gives the default text. Aliases are resolved at lookup, not while
 * reading.
 */
#include "core/StringsManager.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"

#include <cstring>

namespace TVZ
{
namespace
{
// Lets the readers take either a whole document or its root element. A document without an element
// gives a null node, on which pugixml's child loops simply don't run.
pugi::xml_node RootOf(const pugi::xml_node& node)
{
    if (node.type() != pugi::node_document)
        return node;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

// A spreadsheet cell's text: the text of its first child element (its "Data").
std::string CellText(const pugi::xml_node& cell)
{
    for (pugi::xml_node child : cell.children())
        if (child.type() == pugi::node_element)
            return child.text().get();
    return {};
}
} // namespace

CStringsManager::CStringsManager() : m_DefaultText(L"default_text")
{
}

void CStringsManager::Load(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // This is a reference, so a locale read from the configuration is also stored as the
    // application's language.
    std::string& application = m_LanguageStore ? *m_LanguageStore : m_Language;
    if (application.empty() && m_Config)
        m_Config->GetString("locale", application);
    m_Language = application;
    if (m_Language.empty() && m_Config)
        m_Config->GetString("locale", m_Language);
    // An empty language would name the "localization/" folder itself.
    if (m_Language.empty() || (m_Files && !m_Files->DirectoryExists("localization/" + m_Language)))
        m_Language = kFallbackLanguage;

    // Emptied before the file is requested, so a failed load leaves no texts of the previous file.
    Clear();
    CXMLResource* resource = m_Cache ? m_Cache->GetXMLResource(path) : nullptr;
    if (!resource || !resource->GetDocument())
    {
        PrintNote("Error: no such file - %s", path.c_str());
        return;
    }
    const pugi::xml_document& document = *resource->GetDocument();
    // A missing attribute reads as an empty string in pugixml, so such a file goes to the
    // spreadsheet reader.
    if (std::strcmp(document.document_element().attribute("version").value(), "TVQ") == 0)
        LoadStringsXml(document);
    else
        LoadSpreadsheetXml(document);
    // The readers copied every text into the tables, so the document may be unloaded from now on.
    m_Cache->ReleaseResource(resource);
}

void CStringsManager::LoadStringsXml(const pugi::xml_node& document)
{
    // Load already holds this mutex when it calls the readers; being recursive, it can be locked
    // again by the same thread.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    pugi::xml_node root = RootOf(document);
    std::vector<std::string> languages;
    int column = 0;
    for (pugi::xml_node language : root.child("languages").children("language"))
    {
        std::string name = language.attribute("name").value();
        m_LanguageColumns[column++] = name;
        // A language named twice would get two texts per key.
        bool seen = false;
        for (const std::string& other : languages)
            seen = seen || other == name;
        if (!seen)
        {
            languages.push_back(name);
            // Creates the list even if no strings follow, so GetLanguages reports the language.
            m_Texts[name];
        }
    }
    int position = 0;
    for (pugi::xml_node entry : root.child("strings").children("s"))
    {
        std::string key = entry.attribute("key").value();
        // A repeated key points to its last entry; the earlier texts stay in the lists but can't
        // be reached by that key.
        m_KeyPositions[key] = position++;
        for (const std::string& language : languages)
        {
            std::string text = entry.attribute(language.c_str()).value();
            if (text.empty())
                text = "!!!TRANSLATE ME - " + key + "!!!";
            m_Texts[language].push_back(Utf8ToWide(text));
        }
    }
}

void CStringsManager::LoadSpreadsheetXml(const pugi::xml_node& document)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    pugi::xml_node table = RootOf(document).child("Worksheet").child("Table");
    int row = 0;
    int stored = 0;
    for (pugi::xml_node line : table.children("Row"))
    {
        // Row 0 is skipped, row 1 holds the language codes, and the rows after it hold the texts.
        const int index = row++;
        if (index == 0)
            continue;
        int cellPosition = 0;
        if (index == 1)
        {
            for (pugi::xml_node cell : line.children("Cell"))
            {
                const int position = cellPosition++;
                std::string code = CellText(cell);
                // The first two columns never name a language, so the first code can stand at
                // position 2.
                if (position >= 2 && !code.empty())
                {
                    m_LanguageColumns[position] = code;
                    m_Texts[code];
                }
            }
            continue;
        }
        pugi::xml_node keyCell = line.child("Cell");
        std::string key = CellText(keyCell);
        // Rows without a key, or whose first cell is merged across columns, hold no text. pugixml
        // doesn't interpret namespaces, so the "ss:" prefix is part of the name.
        if (key.empty() || keyCell.attribute("ss:MergeAcross"))
            continue;
        // Counts stored rows, not sheet rows, so skipped rows leave no gap between positions.
        m_KeyPositions[key] = stored++;
        for (pugi::xml_node cell : line.children("Cell"))
        {
            const int position = cellPosition++;
            if (position < 2)
                continue;
            auto language = m_LanguageColumns.find(position);
            if (language == m_LanguageColumns.end())
                continue;
            std::string text = CellText(cell);
            // An empty cell still adds an entry; leaving it out would shift the later texts of
            // this language against m_KeyPositions.
            if (text.empty())
                text = "!no_text!";
            m_Texts[language->second].push_back(Utf8ToWide(text));
        }
    }
}

const std::wstring& CStringsManager::GetText(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return Lookup(key, 0);
}

const std::wstring& CStringsManager::Lookup(const std::string& key, int depth)
{
    auto position = m_KeyPositions.find(key);
    auto texts = m_Texts.find(m_Language);
    // The list's size is checked too, since a language's list can be shorter than the number of
    // keys.
    if (position == m_KeyPositions.end() || texts == m_Texts.end() || position->second < 0 ||
        static_cast<size_t>(position->second) >= texts->second.size())
        return m_DefaultText;
    std::wstring& entry = texts->second[static_cast<size_t>(position->second)];
    if (!entry.empty() && entry[0] == L'#')
    {
        // Resolved once and kept; a chain deeper than the bound (a cycle) gives the default text.
        std::wstring resolved =
            depth >= kMaxAliasDepth ? m_DefaultText : Lookup(WideToUtf8(entry.substr(1)), depth + 1);
        // Overwriting the alias saves later lookups the walk: if "title" holds "#header" and
        // "header" holds "Play", "title" becomes "Play". Two keys that name each other both end up
        // with the default text.
        entry = resolved;
    }
    return entry;
}

bool CStringsManager::HasText(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto position = m_KeyPositions.find(key);
    auto texts = m_Texts.find(m_Language);
    // Makes the same checks as Lookup but doesn't follow aliases, so an alias to an unknown key
    // still counts as a text.
    return position != m_KeyPositions.end() && texts != m_Texts.end() && position->second >= 0 &&
           static_cast<size_t>(position->second) < texts->second.size();
}

std::vector<std::string> CStringsManager::GetLanguages() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<std::string> languages;
    // The codes come out in the map's sorted order, not in the file's.
    for (const auto& entry : m_Texts)
        languages.push_back(entry.first);
    return languages;
}

// Takes no lock itself; Load calls it with the mutex held.
void CStringsManager::Clear()
{
    m_Texts.clear();
    m_KeyPositions.clear();
    m_LanguageColumns.clear();
}
} // namespace TVZ
