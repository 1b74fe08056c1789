/*
 * Borrows an XML resource from the cache in the constructor and gives it back in the destructor,
 * so a document got from it must not be used after the object is gone.
 */
#include "level/DataDocument.h"

#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "level/GameServices.h"

#include <pugixml.hpp>

CDataDocument::CDataDocument(const std::string& path)
{
    m_Cache = CGameServices::GetResources();
    if (m_Cache)
        m_Resource = m_Cache->GetXMLResource(path);
}

CDataDocument::~CDataDocument()
{
    // A resource is set only when there was a cache, so the cache needs no check here.
    if (m_Resource)
        m_Cache->ReleaseResource(m_Resource);
}

const pugi::xml_document& CDataDocument::Get() const
{
    static const pugi::xml_document empty;
    const pugi::xml_document* document = m_Resource ? m_Resource->GetDocument() : nullptr;
    return document ? *document : empty;
}
