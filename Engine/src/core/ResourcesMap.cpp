/*
 * Picks the edition and loads its table of path redirects, which GetRealPath then consults. Init
 * settles the edition name and folder before it calls Load, since Load builds the file's path from
 * both.
 */
#include "core/ResourcesMap.h"

#include "core/Config.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

namespace TVZ
{
void CResourcesMap::Init(CResourceManager& cache, const std::string& editionFile, const std::string& editionsFolder)
{
    CConfig edition;
    edition.LoadFromResource(cache, editionFile);
    m_Edition.clear();
    edition.GetString("edition", m_Edition);
    if (m_Edition.empty())
        m_Edition = kDefaultEdition;
    m_EditionsFolder = editionsFolder;
    Load(cache);
}

void CResourcesMap::Load(CResourceManager& cache)
{
    // Cleared before the file is looked up, so a missing map leaves no redirects from an earlier
    // edition; those added by SetRedirect go too.
    m_Redirects.clear();
    const std::string path = m_EditionsFolder + "/" + m_Edition + "/resources_map.xml";
    CXMLResource* resource = cache.GetXMLResource(path);
    if (!resource)
        return;
    if (const pugi::xml_document* document = resource->GetDocument())
    {
        for (pugi::xml_node entry : document->document_element().children("resource"))
            m_Redirects[entry.attribute("path").value()] = entry.attribute("real_path").value();
    }
    // The map holds its own string copies, so the document is no longer needed.
    cache.ReleaseResource(resource);
}

std::string CResourcesMap::GetRealPath(const std::string& path) const
{
    auto it = m_Redirects.find(path);
    return it == m_Redirects.end() ? path : it->second;
}
} // namespace TVZ
