#pragma once

#include "level/ObjectConfig.h"

#include <map>
#include <string>

namespace pugi
{
class xml_document;
class xml_node;
} // namespace pugi

// The gameplay data of every kind of path object, from "xml/config/objects.xml", with the item
// aliases of "xml/config/aliases.xml" for content versions above 2. Path objects keep a pointer
// to their record: records are never removed. One instance for the whole run.
class CObjectsConfig
{
public:
    // The one instance; the first call creates it and loads the files.
    static CObjectsConfig& GetInstance();

    // Reads both files. A second load replaces what the first read, in place: a kind the file
    // no longer names reads as a default record, and the aliases are those of the file now.
    void Load();
    // Reads the documents with the content version given ("zarvokh_version").
    void Load(const pugi::xml_document& objects, const pugi::xml_document& aliases, int contentVersion);

    // The record of a key; a key the file does not define gets a new default record.
    SObjectConfig& GetRecord(const std::string& key) { return m_Records[key]; }
    SObjectConfig& operator[](const std::string& key) { return m_Records[key]; }
    const std::map<std::string, SObjectConfig>& GetRecords() const { return m_Records; }
    bool HasRecord(const std::string& key) const { return m_Records.count(key) != 0; }

    // Replaces an alias id by its base id; other ids stay.
    void ResolveAlias(std::string& id) const;
    const std::map<std::string, std::string>& GetAliases() const { return m_Aliases; }

    // The outline points of a polygon text "x,y;x,y;..." (empty pieces skipped; a piece that is
    // not two numbers is skipped with an error line naming the record).
    static std::vector<TVZ::Vector> ParsePolygon(const std::string& text, const std::string& key);

private:
    CObjectsConfig() = default;

    SObjectConfig ReadRecord(const pugi::xml_node& element, bool aliased) const;
    // The counts bounded to what any object gives or asks for (an error line beyond); key names
    // the record in it.
    SObjectConfig::Items ReadItems(const pugi::xml_node& list, const char* name, bool aliased,
                                   const std::string& key) const;

    std::map<std::string, SObjectConfig> m_Records;
    std::map<std::string, std::string> m_Aliases;
};
