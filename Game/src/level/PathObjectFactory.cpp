/*
 * Keeps a table from type name to creation function and builds path objects from it. A name has to
 * be registered before the first CreateObject for it, otherwise the caller gets an error line and
 * null.
 */
#include "level/PathObjectFactory.h"

#include "core/Console.h"

CPathObjectFactory& CPathObjectFactory::GetInstance()
{
    // Allocated once and never deleted, so it stays usable while other statics are destroyed.
    static CPathObjectFactory* factory = new CPathObjectFactory();
    return *factory;
}

void CPathObjectFactory::RegisterType(const std::string& name, Creator creator)
{
    // An empty function is dropped, so CreateObject can call what it finds unchecked.
    if (creator)
        m_Creators[name] = std::move(creator);
}

bool CPathObjectFactory::IsRegistered(const std::string& name) const
{
    return m_Creators.count(name) != 0;
}

CBasePathObject* CPathObjectFactory::CreateObject(const std::string& name) const
{
    const auto found = m_Creators.find(name);
    if (found == m_Creators.end())
    {
        TVZ::PrintError("Type is not register: %s", name.c_str());
        return nullptr;
    }
    return found->second();
}

std::vector<std::string> CPathObjectFactory::GetTypeNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Creators.size());
    for (const auto& entry : m_Creators)
        names.push_back(entry.first);
    return names;
}
