#pragma once

#include "core/Resource.h"

#include <pugixml.hpp>

#include <memory>

namespace TVZ
{
// An XML file parsed into a document; a missing or malformed file keeps an empty (or partly
// parsed) document. The raw bytes stay.
class CXMLResource : public IResource
{
public:
    bool Load(IFileSystem* files, const std::string& path) override;

    // Null only before Load.
    pugi::xml_document* GetDocument() { return m_Document.get(); }
    const pugi::xml_document* GetDocument() const { return m_Document.get(); }

private:
    std::unique_ptr<pugi::xml_document> m_Document;
};
} // namespace TVZ
