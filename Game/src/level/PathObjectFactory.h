#pragma once

#include "ui/WidgetRegistry.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CBasePathObject;

// The path-object types by the names the level files give them ("resource_wood", ...). The
// level loader and the level editor create objects only through it. One registry for the run.
class CPathObjectFactory
{
public:
    using Creator = std::function<CBasePathObject*()>;

    static CPathObjectFactory& GetInstance();

    // Stores a creation function under a type name; a later one replaces it.
    void RegisterType(const std::string& name, Creator creator);
    // The creation function of a class (Create<T>) under a type name.
    template <class T>
    void RegisterClass(const std::string& name)
    {
        RegisterType(name, [] { return TVZ::tarvel::Create<T>(); });
    }
    bool IsRegistered(const std::string& name) const;
    // A new object of the type (initialised and in the widget registry, without a parent), or
    // null with the line "ERROR: Type is not register: <name>" for a name without a type.
    CBasePathObject* CreateObject(const std::string& name) const;
    // The registered names, in name order.
    std::vector<std::string> GetTypeNames() const;

private:
    CPathObjectFactory() = default;

    std::map<std::string, Creator> m_Creators;
};
