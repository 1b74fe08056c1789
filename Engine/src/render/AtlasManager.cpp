/*
 * Turns XML atlas descriptions into a table of frames that can be looked up by image id. The
 * folder overload of LoadAtlases picks out the .xml entries and hands each to LoadAtlas, which
 * borrows the parsed document from the resource cache, copies the values into m_Frames and gives
 * the document back. The overloads without a cache argument fetch the default one and forward to
 * the others. Loading adds to the table and does not empty it first.
 */
#include "render/AtlasManager.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/NumberText.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"

#include <cmath>

namespace TVZ
{
namespace
{
float Number(const pugi::xml_node& node, const char* name)
{
    return ParseFloatText(node.attribute(name).value());
}

// Tests the node type because comments or a declaration can precede the root. Without an element
// the result is an empty pugixml handle, which tests false.
pugi::xml_node FirstElement(const pugi::xml_node& parent)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    return pugi::xml_node();
}

// Half a texel of a side; a missing, zero or broken side widens nothing.
float HalfTexel(float side)
{
    return std::isfinite(side) && side > 0.0f ? 0.5f / side : 0.0f;
}
} // namespace

void CAtlasManager::LoadAtlases(const std::string& folder)
{
    CResourceManager* cache = CResourceManager::GetDefault();
    if (cache == nullptr || cache->GetFileSystem() == nullptr)
    {
        PrintError("No resource cache to read the atlases of %s", folder.c_str());
        return;
    }
    LoadAtlases(folder, *cache->GetFileSystem(), *cache);
}

void CAtlasManager::LoadAtlases(const std::string& folder, IFileSystem& files, CResourceManager& cache)
{
    for (const std::string& entry : files.ListDirectory(folder))
    {
        // The last dot decides, so "a.b.xml" gives the atlas name "a.b", and a name without a dot
        // is skipped.
        const size_t dot = entry.rfind('.');
        if (dot == std::string::npos || entry.substr(dot + 1) != "xml")
            continue;
        LoadAtlas(folder, folder + "/" + entry, entry.substr(0, dot), cache);
    }
}

void CAtlasManager::LoadAtlas(const std::string& folder, const std::string& path, const std::string& atlasName)
{
    if (CResourceManager* cache = CResourceManager::GetDefault())
        LoadAtlas(folder, path, atlasName, *cache);
}

void CAtlasManager::LoadAtlas(const std::string& folder, const std::string& path, const std::string& atlasName,
                              CResourceManager& cache)
{
    CXMLResource* description = cache.GetXMLResource(path);
    if (description == nullptr)
        return;
    const pugi::xml_node root = description->GetDocument() ? FirstElement(*description->GetDocument())
                                                           : pugi::xml_node();
    if (root)
    {
        if (!root.attribute("width") || !root.attribute("height"))
            PrintError("Atlas %s has no width or height; its frames are not widened", path.c_str());
        const float du = HalfTexel(Number(root, "width"));
        const float dv = HalfTexel(Number(root, "height"));
        for (const pugi::xml_node& image : root.children("image"))
        {
            SAtlasFrame frame;
            frame.texturePath = folder + "/" + image.attribute("atlas").value();
            frame.atlasName = atlasName;
            // With a width of 256, du is 0.001953125, so u1 = 0.25 becomes 0.248046875 and u2 =
            // 0.5 becomes 0.501953125. A picture at the texture's edge gets coordinates slightly
            // outside 0 to 1.
            frame.u1 = Number(image, "u1") - du;
            frame.v1 = Number(image, "v1") - dv;
            frame.u2 = Number(image, "u2") + du;
            frame.v2 = Number(image, "v2") + dv;
            frame.size = Vector(Number(image, "width"), Number(image, "height"));
            frame.fullSize = Vector(Number(image, "bwidth"), Number(image, "bheight"));
            frame.cwch = Vector(Number(image, "cw"), Number(image, "ch"));
            frame.offset = Vector(Number(image, "ox"), Number(image, "oy"));
            m_Frames[image.attribute("id").value()] = frame;
        }
    }
    // Released only after the loop, since root and image are handles into this document; the
    // stored frames hold copies.
    cache.ReleaseResource(description);
}

const SAtlasFrame* CAtlasManager::FindFrame(const std::string& id) const
{
    const auto found = m_Frames.find(id);
    return found == m_Frames.end() ? nullptr : &found->second;
}
} // namespace TVZ
