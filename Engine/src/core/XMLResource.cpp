#include "core/XMLResource.h"

namespace TVZ
{
bool CXMLResource::Load(IFileSystem* files, const std::string& path)
{
    // The document exists even when the file does not, so readers always have one.
    m_Document = std::make_unique<pugi::xml_document>();
    if (!IResource::Load(files, path))
        return false;
    pugi::xml_parse_result result = m_Document->load_buffer(GetData(), GetSize());
    return static_cast<bool>(result);
}
} // namespace TVZ
