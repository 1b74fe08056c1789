/*
 * Loads the path objects' records from XML into a map by id, once for the shared instance. Load
 * picks the documents by content version, fills the alias table, then has ReadRecord build each
 * record with the help of ReadItems and ParsePolygon. Aliases must be in place before the records
 * are read, because item ids are resolved during reading. Damaged numbers are reported and
 * replaced or skipped, so one bad entry does not stop the load.
 */
#include "level/ObjectsConfig.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "level/DataDocument.h"
#include "level/DataLimits.h"
#include "level/DataNumber.h"
#include "level/GameServices.h"
#include "level/ResourceCounters.h"

#include <pugixml.hpp>

#include <cmath>

namespace
{
// A resource name ("food" ... "gold") or an item reference ("inventory:" exactly, then the name).
bool IsResourceOrItem(const std::string& id)
{
    for (int i = 0; i < IResourceCounters::COUNT; ++i)
    {
        if (id == IResourceCounters::GetName(i))
            return true;
    }
    // The size test refuses a bare prefix: "inventory:" has 10 characters and fails,
    // "inventory:axe" has 13 and passes.
    return id.rfind("inventory:", 0) == 0 && id.size() > std::string("inventory:").size();
}

// The record's work time in seconds, from 0 to TAKE_TIME_LIMIT: "inf" or a huge number would keep
// a worker at the object for ever; NaN or a negative time is damaged data and counts as none.
float ReadTakeTime(const pugi::xml_node& element)
{
    const pugi::xml_attribute attribute = element.attribute("take_time");
    const float seconds = attribute.as_float();
    const char* const id = element.attribute("id").as_string();
    // NaN needs its own test, since it compares false with both bounds and would otherwise be
    // returned as it is. A missing attribute reads as 0 and passes without a message.
    if (std::isnan(seconds) || seconds < 0.0f)
    {
        TVZ::PrintError("Object \"%s\": the take time \"%s\" is not a number of seconds from 0; 0 is used", id,
                        attribute.as_string());
        return 0.0f;
    }
    if (seconds > TAKE_TIME_LIMIT)
    {
        TVZ::PrintError("Object \"%s\": the take time \"%s\" is beyond %g s; %g is used", id, attribute.as_string(),
                        static_cast<double>(TAKE_TIME_LIMIT), static_cast<double>(TAKE_TIME_LIMIT));
        return TAKE_TIME_LIMIT;
    }
    return seconds;
}

TVZ::Vector ReadVector(const pugi::xml_node& node)
{
    return TVZ::Vector(node.attribute("x").as_float(), node.attribute("y").as_float(), 0.0f);
}
} // namespace

CObjectsConfig& CObjectsConfig::GetInstance()
{
    // The object is never deleted, so references to it and its records hold until the process
    // ends. The first call does the loading, so the configuration must be ready by then.
    static CObjectsConfig* instance = [] {
        auto* config = new CObjectsConfig();
        config->Load();
        return config;
    }();
    return *instance;
}

void CObjectsConfig::Load()
{
    const int version = CGameServices::GetConfigInt("zarvokh_version", 1);
    CDataDocument objects("xml/config/objects.xml");
    if (version > 2)
    {
        CDataDocument aliases("xml/config/aliases.xml");
        Load(objects.Get(), aliases.Get(), version);
    }
    else
    {
        // Versions up to 2 use no aliases. The empty temporary document lives until the call
        // returns, which is long enough for the reference.
        Load(objects.Get(), pugi::xml_document(), version);
    }
}

void CObjectsConfig::Load(const pugi::xml_document& objects, const pugi::xml_document& aliases, int contentVersion)
{
    const bool aliased = contentVersion > 2;
    // Cleared for every version, so a reload with version 2 keeps no aliases from an earlier load
    // with version 3.
    m_Aliases.clear();
    if (aliased)
    {
        for (const pugi::xml_node& element : aliases.child("aliases").children("alias"))
            m_Aliases[element.attribute("alias").as_string()] = element.attribute("base").as_string();
    }
    // Records stay where they are: path objects point at them.
    for (auto& entry : m_Records)
        entry.second = SObjectConfig();
    // An id that is listed twice keeps its last record. An id from an earlier load that is no
    // longer listed stays in the map with default values.
    for (const pugi::xml_node& element : objects.child("objects").children("object"))
        m_Records[element.attribute("id").as_string()] = ReadRecord(element, aliased);
}

SObjectConfig CObjectsConfig::ReadRecord(const pugi::xml_node& element, bool aliased) const
{
    SObjectConfig record;
    record.take_time = ReadTakeTime(element);
    record.size = ReadVector(element.child("size"));
    record.big_selector = element.attribute("big_selector").as_bool();
    // A bounds element is taken whole: an edge missing from it becomes 0 and is not derived from
    // the size.
    if (const pugi::xml_node bounds = element.child("bounds"))
    {
        record.left = bounds.attribute("left").as_float();
        record.top = bounds.attribute("top").as_float();
        record.right = bounds.attribute("right").as_float();
        record.bottom = bounds.attribute("bottom").as_float();
    }
    else
    {
        // Without bounds the rectangle is centred on the object's position, so the size has to be
        // read first. A size of 80 by 60 gives left -40, top -30, right 40 and bottom 30.
        record.left = -record.size.x / 2.0f;
        record.top = -record.size.y / 2.0f;
        record.right = record.size.x / 2.0f;
        record.bottom = record.size.y / 2.0f;
    }
    record.polygon = ParsePolygon(element.child("polygon").attribute("data").as_string(), element.attribute("id").as_string());
    // Mirrored once here, point by point in the same order: (12, 5) becomes (-12, 5). The
    // outline's winding direction is therefore reversed.
    for (const TVZ::Vector& point : record.polygon)
        record.flippedPolygon.emplace_back(-point.x, point.y, 0.0f);
    record.info = element.child("info").attribute("id").as_string();
    record.selection = ReadVector(element.child("selection"));
    record.progressBar = ReadVector(element.child("progress_bar"));
    const std::string key = element.attribute("id").as_string();
    record.gives = ReadItems(element.child("gives"), "give", aliased, key);
    record.needs = ReadItems(element.child("needs"), "need", aliased, key);
    record.stock = ReadItems(element.child("stock"), "item", aliased, key);
    return record;
}

SObjectConfig::Items CObjectsConfig::ReadItems(const pugi::xml_node& list, const char* name, bool aliased,
                                               const std::string& key) const
{
    SObjectConfig::Items items;
    for (const pugi::xml_node& element : list.children(name))
    {
        std::string id = element.attribute("id").as_string();
        // Resolved before the check below, because an alias itself need not be a resource or item
        // id.
        if (aliased)
            ResolveAlias(id);
        int count = element.attribute("count").as_int();
        if (count > ITEM_COUNT_LIMIT || count < -ITEM_COUNT_LIMIT)
        {
            // The sign survives the limit, so a count that is too low becomes the negative limit.
            const int bounded = count > 0 ? ITEM_COUNT_LIMIT : -ITEM_COUNT_LIMIT;
            TVZ::PrintError("Object \"%s\": the %s count %d of \"%s\" is beyond %d; %d is used", key.c_str(), name, count,
                            id.c_str(), ITEM_COUNT_LIMIT, bounded);
            count = bounded;
        }
        if (!IsResourceOrItem(id))
            TVZ::PrintError("Object \"%s\": the %s \"%s\" names no resource and no item (an item is written "
                            "\"inventory:<name>\"); it counts for nothing",
                            key.c_str(), name, id.c_str());
        // An unknown id is reported but still added, and CLevelStock::GetHeld answers 0 for it.
        // The id is moved only here, after the messages have used its text.
        items.emplace_back(std::move(id), count);
    }
    return items;
}

void CObjectsConfig::ResolveAlias(std::string& id) const
{
    // Looks up one step only: if a stands for b and b for c, then a becomes b. An id without an
    // alias stays unchanged.
    const auto found = m_Aliases.find(id);
    if (found != m_Aliases.end())
        id = found->second;
}

std::vector<TVZ::Vector> CObjectsConfig::ParsePolygon(const std::string& text, const std::string& key)
{
    std::vector<TVZ::Vector> points;
    for (const std::string& piece : TVZ::SplitString(text, ';'))
    {
        const std::vector<std::string> parts = TVZ::SplitString(piece, ',');
        TVZ::Vector point;
        // The size is tested first, so parts[1] is not read when it is absent. Parts after the
        // second are ignored.
        if (parts.size() < 2 || !ParseDataFloat(parts[0], point.x) || !ParseDataFloat(parts[1], point.y))
        {
            TVZ::PrintError("Object \"%s\": polygon point \"%s\" is not two numbers, skipped", key.c_str(), piece.c_str());
            // Drops this point only: "0,0;10,x;20,5" gives the outline (0, 0), (20, 5), so the
            // result may have fewer corners than the text.
            continue;
        }
        points.push_back(point);
    }
    return points;
}
