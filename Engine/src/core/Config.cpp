/*
 * Fills typed settings from configuration XML and moves them to and from the save folder in
 * scrambled form. LoadFromResource fetches a plain document through a cache and passes it to
 * LoadFromXml; SaveConfigFile and LoadConfigFile do the file work around ScrambleConfig and
 * UnscrambleConfig, which turn a store into bytes and back. In both directions an element's "type"
 * selects the map, so one key can exist once per type, and elements of another type are ignored.
 */
#include "core/Config.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/NumberText.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"

#include <cstring>
#include <sstream>

namespace TVZ
{
namespace
{
void AppendElement(pugi::xml_node root, const std::string& id, const char* type, const std::string& value)
{
    pugi::xml_node element = root.append_child("element");
    element.append_attribute("id").set_value(id.c_str());
    element.append_attribute("type").set_value(type);
    element.append_attribute("value").set_value(value.c_str());
}
} // namespace

void ScrambleSaveBytes(std::string& bytes)
{
    // The length stays the same, but a byte equal to the key becomes zero, so the result must
    // travel with its size and not as a C string.
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kSaveFolderKey);
}

bool CConfig::LoadFromResource(const std::string& path)
{
    if (CResourceManager* cache = CResourceManager::GetDefault())
        return LoadFromResource(*cache, path);
    m_Name = path;
    PrintError("No resource cache to read - %s", path.c_str());
    // A null node has no children, so this only empties the store.
    LoadFromXml(pugi::xml_node());
    return true;
}

bool CConfig::LoadFromResource(CResourceManager& cache, const std::string& path)
{
    // Set even when the load finds nothing, so GetName gives the path last asked for.
    m_Name = path;
    CXMLResource* resource = cache.GetXMLResource(path);
    pugi::xml_node root;
    if (resource && resource->GetDocument())
        root = resource->GetDocument()->child("elements");
    // Must come before the release: the nodes belong to the resource's document, and this call
    // copies their values into the maps. A root still null here leaves the store empty.
    LoadFromXml(root);
    if (resource)
        cache.ReleaseResource(resource);
    return true;
}

bool CConfig::LoadFromXml(const pugi::xml_node& node)
{
    // Nothing of an earlier load survives. Within one type, a repeated id keeps its last value.
    Clear();
    for (pugi::xml_node element : node.children("element"))
    {
        std::string id = element.attribute("id").value();
        std::string type = element.attribute("type").value();
        const char* value = element.attribute("value").value();
        // A bool is true here only for the exact text "true"; UnscrambleConfig uses pugixml's more
        // lenient as_bool instead.
        if (type == "int")
            m_Ints[id] = ParseIntText(value);
        else if (type == "float")
            m_Floats[id] = ParseFloatText(value);
        else if (type == "bool")
            m_Bools[id] = std::strcmp(value, "true") == 0;
        else if (type == "string")
            m_Strings[id] = value;
    }
    return true;
}

void CConfig::GetInt(const std::string& key, int& value) const
{
    if (auto it = m_Ints.find(key); it != m_Ints.end())
        value = it->second;
}

void CConfig::GetFloat(const std::string& key, float& value) const
{
    if (auto it = m_Floats.find(key); it != m_Floats.end())
        value = it->second;
}

void CConfig::GetBool(const std::string& key, bool& value) const
{
    if (auto it = m_Bools.find(key); it != m_Bools.end())
        value = it->second;
}

void CConfig::GetString(const std::string& key, std::string& value) const
{
    if (auto it = m_Strings.find(key); it != m_Strings.end())
        value = it->second;
}

void CConfig::Clear()
{
    m_Ints.clear();
    m_Floats.clear();
    m_Bools.clear();
    m_Strings.clear();
}

bool CConfig::IsEmpty() const
{
    return m_Ints.empty() && m_Floats.empty() && m_Bools.empty() && m_Strings.empty();
}

std::string ScrambleConfig(const CConfig& store)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("elements");
    // Maps iterate in key order, so the output does not depend on the order in which keys were
    // set. The store's name is not written; since operator== compares it, a named store differs
    // from its copy read back.
    for (const auto& [key, value] : store.GetInts())
        AppendElement(root, key, "int", FormatInt(value));
    for (const auto& [key, value] : store.GetBools())
        AppendElement(root, key, "bool", value ? "true" : "false");
    for (const auto& [key, value] : store.GetFloats())
        AppendElement(root, key, "float", FormatFloat9(value));
    for (const auto& [key, value] : store.GetStrings())
        AppendElement(root, key, "string", value);
    std::ostringstream out;
    document.save(out);
    std::string bytes = out.str();
    ScrambleSaveBytes(bytes);
    return bytes;
}

CConfig UnscrambleConfig(const std::string& bytes)
{
    CConfig store;
    std::string text = bytes;
    ScrambleSaveBytes(text);
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    // Empty input gives a null root, and the loop then runs zero times.
    for (pugi::xml_node element : document.document_element().children("element"))
    {
        std::string id = element.attribute("id").value();
        std::string type = element.attribute("type").value();
        pugi::xml_attribute value = element.attribute("value");
        if (type == "int")
            store.SetInt(id, value.as_int());
        else if (type == "bool")
            store.SetBool(id, value.as_bool());
        else if (type == "float")
            store.SetFloat(id, ParseFloatText(value.value()));
        else if (type == "string")
            store.SetString(id, value.value());
    }
    return store;
}

bool SaveConfigFile(IFileSystem& files, const CConfig& store, const std::wstring& saveFolder,
                    const std::string& fileName)
{
    std::string bytes = ScrambleConfig(store);
    return files.WriteFileWide(saveFolder + Utf8ToWide(fileName), bytes.data(), bytes.size());
}

CConfig LoadConfigFile(IFileSystem& files, const std::wstring& saveFolder, const std::string& fileName)
{
    std::FILE* file = files.OpenFileWide(saveFolder + Utf8ToWide(fileName), L"rb");
    // The caller cannot tell this result from a saved store that was empty.
    if (!file)
        return CConfig();
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    // A 5000-byte file arrives as 4096 and then 904 bytes, and the next read gives 0. Append takes
    // the count because scrambled data may contain zero bytes.
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return UnscrambleConfig(bytes);
}
} // namespace TVZ
