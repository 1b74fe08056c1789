#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace TVZ::tarvel::ui
{
class CBaseWidget;

// Layout type name -> creation function.
class CWidgetFactory
{
public:
    using Creator = std::function<CBaseWidget*()>;

    static CWidgetFactory& GetInstance();

    // Stores a creator under a name; a later registration of the name replaces it.
    void RegisterType(const std::string& name, Creator creator);
    bool IsRegistered(const std::string& name) const;
    // A new registered widget of the type, or null with an error line for an unknown name.
    CBaseWidget* CreateWidget(const std::string& name) const;

private:
    CWidgetFactory();

    mutable std::mutex m_Mutex;
    std::map<std::string, Creator> m_Creators;
};
} // namespace TVZ::tarvel::ui
