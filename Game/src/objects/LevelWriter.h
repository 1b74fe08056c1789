#pragma once

#include "core/Vector.h"

#include <string>
#include <utility>
#include <vector>

namespace pugi
{
class xml_document;
}

class CBasePathObject;

// Writes a level's "path.xml" as the level loader reads it: the points with their roads (every
// point type and every road's ignore flag as given), the path objects with their anchors and
// each object's own attributes, and the level's scripts. The file is replaced through a
// temporary file renamed into place, so a write that fails leaves the old file whole.
class CLevelWriter
{
public:
    // A road from a point to the point at an index of the point list.
    struct SLink
    {
        int target = 0;
        bool ignore = false;
    };
    // A waypoint; its id is its index in the list.
    struct SPoint
    {
        TVZ::Vector position;
        int type = 0;
        std::string initS;
        std::string stepS;
        std::vector<SLink> links;
    };
    // A path object standing on a point (point set) or between two points (p1 and p2 set), with
    // its shift from that anchor; its place, angle and own attributes come from the object.
    struct SObject
    {
        CBasePathObject* object = nullptr;
        TVZ::Vector offset;
        int point = -1;
        int p1 = -1;
        int p2 = -1;
        float percent = 0.0f;
    };

    void AddPoint(SPoint point) { m_Points.push_back(std::move(point)); }
    // An object without an object, or without a point or both segment ends, is left out with
    // an "ERROR: " line.
    void AddObject(const SObject& object);
    void SetScripts(const std::string& beforeInit, const std::string& afterInit, const std::string& finish);

    // The file as a document: points, objects and settings at the top level, in this order.
    void Fill(pugi::xml_document& document) const;
    // The file's text (the XML library's default output, with its declaration).
    std::string ToText() const;
    // Writes the file of a level under the data folder on the disk; false (with an "ERROR: "
    // line) when the level is read from elsewhere (the resource pack, or a path the edition
    // redirects), which a written file would never change, or when the file cannot be written.
    bool Save(int level, bool gv) const;

    // The logical path of a level's file ("xml/levels/<N>/path.xml").
    static std::string GetPath(int level, bool gv);
    // Whether the game reads a data file from data folder + path on the disk; false, with the
    // reason, when the pack holds it or the edition map sends its reads elsewhere.
    static bool IsReadFromDisk(const std::string& path, std::string& reason);
    // A float as "%.9g" writes it, the same in every locale.
    static std::string FormatFloat(float value);

private:
    std::vector<SPoint> m_Points;
    std::vector<SObject> m_Objects;
    std::string m_BeforeInit;
    std::string m_AfterInit;
    std::string m_Finish;
};
