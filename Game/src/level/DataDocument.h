#pragma once

#include <string>

namespace pugi
{
class xml_document;
}

namespace TVZ
{
class CResourceManager;
class CXMLResource;
} // namespace TVZ

// A data file's XML document taken from the resource cache for as long as this lives; a missing
// or unreadable file reads as an empty document.
class CDataDocument
{
public:
    explicit CDataDocument(const std::string& path);
    ~CDataDocument();
    CDataDocument(const CDataDocument&) = delete;
    CDataDocument& operator=(const CDataDocument&) = delete;

    const pugi::xml_document& Get() const;

private:
    TVZ::CResourceManager* m_Cache = nullptr;
    TVZ::CXMLResource* m_Resource = nullptr;
};
