/*
 * Collects points, objects and scripts in memory and turns them into the XML text of a level's
 * path file. Save first asks whether the game would read that path from the disk, then needs a
 * file system, and only then builds the text through ToText and Fill, so a refused save touches no
 * object. Object records hold bare pointers, so the path objects must live until the last Fill.
 */
#include "objects/LevelWriter.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/LevelLoader.h"
#include "ui/BaseWidget.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace
{
void SetFloat(pugi::xml_node& node, const char* name, float value)
{
    // The number goes in as finished text, so its form depends on FormatFloat alone. pugixml
    // copies the characters, which lets the temporary string die at the end of the statement.
    node.append_attribute(name) = CLevelWriter::FormatFloat(value).c_str();
}

void SetInt(pugi::xml_node& node, const char* name, int value)
{
    node.append_attribute(name) = std::to_string(value).c_str();
}

// The rotation of the object's pictures, which the keys of the editor turn.
float AngleOf(const CBasePathObject& object)
{
    const TVZ::tarvel::ui::CBaseWidget* container = object.GetObjectContainer();
    return container ? container->GetRotation() : object.GetAngle();
}
} // namespace

void CLevelWriter::AddObject(const SObject& object)
{
    // Index 0 is a real point, so only negative numbers mean "not set". One segment end is not
    // enough: p1 = 3 with p2 = -1 and point = -1 is refused.
    const bool anchored = object.point >= 0 || (object.p1 >= 0 && object.p2 >= 0);
    if (object.object && anchored)
    {
        m_Objects.push_back(object);
        return;
    }
    TVZ::PrintError("Point is nullptr!!! %s", object.object ? object.object->GetResourceId().c_str() : "");
}

void CLevelWriter::SetScripts(const std::string& beforeInit, const std::string& afterInit, const std::string& finish)
{
    m_BeforeInit = beforeInit;
    m_AfterInit = afterInit;
    m_Finish = finish;
}

// Appends its three nodes without clearing the document, so pass an empty one. Although const for
// the writer, it runs each object's own Save and then puts the object's init text back.
void CLevelWriter::Fill(pugi::xml_document& document) const
{
    pugi::xml_node points = document.append_child("points");
    pugi::xml_node objects = document.append_child("objects");
    pugi::xml_node settings = document.append_child("settings");
    settings.append_attribute("before_init") = m_BeforeInit.c_str();
    settings.append_attribute("after_init") = m_AfterInit.c_str();
    settings.append_attribute("finish") = m_Finish.c_str();

    // A point's id is its place in the list, and link targets and object anchors are written as
    // given. Removing or moving a point therefore means renumbering all of them before the points
    // and objects are added.
    for (size_t id = 0; id < m_Points.size(); ++id)
    {
        const SPoint& point = m_Points[id];
        pugi::xml_node element = points.append_child("point");
        SetInt(element, "id", static_cast<int>(id));
        SetFloat(element, "x", point.position.x);
        SetFloat(element, "y", point.position.y);
        SetInt(element, "type", point.type);
        element.append_attribute("initS") = point.initS.c_str();
        element.append_attribute("stepS") = point.stepS.c_str();
        pugi::xml_node neighbours = element.append_child("neighbours");
        for (const SLink& link : point.links)
        {
            pugi::xml_node neighbour = neighbours.append_child("neighbour");
            SetInt(neighbour, "id", link.target);
            neighbour.append_attribute("ignore") = link.ignore ? "true" : "false";
        }
    }

    for (const SObject& record : m_Objects)
    {
        CBasePathObject& object = *record.object;
        pugi::xml_node element = objects.append_child("object");
        element.append_attribute("type") = object.GetResourceId().c_str();
        SetFloat(element, "x", object.GetPosition().x);
        SetFloat(element, "y", object.GetPosition().y);
        SetFloat(element, "ox", record.offset.x);
        SetFloat(element, "oy", record.offset.y);
        SetFloat(element, "angle", AngleOf(object));
        // A full segment wins over a point: with p1 = 2, p2 = 5 and point = 7 only p1 and p2 are
        // written. In the other branch point is at least 0, because AddObject lets no other record
        // in.
        if (record.p1 >= 0 && record.p2 >= 0)
        {
            SetInt(element, "p1", record.p1);
            SetInt(element, "p2", record.p2);
        }
        else
        {
            SetInt(element, "point", record.point);
        }
        SetFloat(element, "percent", record.percent);
        // A collectible's save empties its init text, where it keeps its id: the object keeps
        // the id for a save that is done again.
        const std::string init = object.GetInitScript();
        object.Save(element);
        object.SetInitScript(init);
    }
}

std::string CLevelWriter::ToText() const
{
    pugi::xml_document document;
    Fill(document);
    std::ostringstream text;
    document.save(text);
    return text.str();
}

bool CLevelWriter::Save(int level, bool gv) const
{
    const std::string path = GetPath(level, gv);
    std::string reason;
    if (!IsReadFromDisk(path, reason))
    {
        TVZ::PrintError("The level %s is not saved: %s", path.c_str(), reason.c_str());
        return false;
    }
    const TVZ::CResourceManager* cache = CGameServices::GetResources();
    TVZ::IFileSystem* files = cache ? cache->GetFileSystem() : nullptr;
    if (!files)
    {
        TVZ::PrintError("The level %s is not saved: there are no files to write to", path.c_str());
        return false;
    }
    const std::string text = ToText();
    // The file system reports a write that fails; the old file is kept whole.
    return files->WriteFile(path, text.data(), text.size());
}

std::string CLevelWriter::GetPath(int level, bool gv)
{
    return CLevelLoader::GetFolder(level, gv) + "path.xml";
}

bool CLevelWriter::IsReadFromDisk(const std::string& path, std::string& reason)
{
    const TVZ::CResourceManager* cache = CGameServices::GetResources();
    // Without a resource manager, or with a file system of another class, the cast gives null and
    // the path counts as read from the disk. Save tests for a missing file system on its own.
    const auto* files = dynamic_cast<const TVZ::CFileSystem*>(cache ? cache->GetFileSystem() : nullptr);
    if (!files)
        return true;
    const std::string mapped = files->MapPath(path);
    // The redirect is tested first; past this test mapped equals path, so the pack is searched for
    // the very name that Save would write.
    if (mapped != path)
    {
        reason = "the edition reads it from " + mapped;
        return false;
    }
    if (files->GetPack().HasEntry(mapped))
    {
        reason = "it is read from the resource pack " + files->GetPack().GetFilePath() +
                 " (remove the pack to edit the loose files)";
        return false;
    }
    return true;
}

std::string CLevelWriter::FormatFloat(float value)
{
    char text[32];
    // Nine significant digits bring every finite float back unchanged: 0.1f becomes 0.100000001.
    // The longest such text, as in -1.17549435e-38, has 15 characters, so the buffer cannot run
    // out. No terminating zero is written, hence the string is cut at result.ptr.
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 9);
    return std::string(text, result.ptr);
}
