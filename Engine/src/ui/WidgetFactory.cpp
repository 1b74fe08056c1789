/*
 * Turns layout type names into new widgets through one map of creation functions shared by the
 * whole program. The constructor fills in the built-in types, and RegisterType adds or replaces
 * entries later. A mutex guards the map after construction, but creators run outside it.
 */
#include "ui/WidgetFactory.h"

#include "core/Console.h"
#include "ui/AreaWidget.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/ClipWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/VideoWidget.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::tarvel::ui
{
CWidgetFactory& CWidgetFactory::GetInstance()
{
    // Never deleted, so the factory can still be used while other static objects are destroyed at
    // exit. The language makes this first initialisation happen once even when threads race for
    // it.
    static CWidgetFactory* instance = new CWidgetFactory();
    return *instance;
}

CWidgetFactory::CWidgetFactory()
{
    // The widget framework's own types; the areas above it register theirs (RegisterType).
    m_Creators["container"] = [] { return Create<CBaseWidget>(); };
    // No lock is needed in the constructor, as other threads cannot reach the instance until it
    // returns.
    m_Creators["image"] = [] { return Create<CImageWidget>(); };
    m_Creators["text"] = [] { return Create<CTextWidget>(); };
    m_Creators["button"] = [] { return Create<CButtonWidget>(); };
    m_Creators["video"] = [] { return Create<CVideoWidget>(); };
    m_Creators["checkbox"] = [] { return Create<CCheckboxWidget>(); };
    m_Creators["area"] = [] { return Create<CAreaWidget>(); };
    m_Creators["text_button"] = [] { return Create<CTextButtonWidget>(); };
    m_Creators["clip"] = [] { return Create<CClipWidget>(); };
    m_Creators["slider"] = [] { return Create<CSliderWidget>(); };
    m_Creators["input_text"] = [] { return Create<CInputTextWidget>(); };
    m_Creators["list"] = [] { return Create<CListViewWidget>(); };
    m_Creators["sprite_animation"] = [] { return Create<CSpriteAnimationWidget>(); };
}

void CWidgetFactory::RegisterType(const std::string& name, Creator creator)
{
    // Keeps empty functions out of the map; an earlier creator under the name stays in place.
    if (!creator)
    {
        TVZ::PrintError("Widget type without a creation function - %s", name.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Registering "image" again, for example, changes what later CreateWidget calls build, not
    // widgets that already exist.
    m_Creators[name] = std::move(creator);
}

bool CWidgetFactory::IsRegistered(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Creators.count(name) != 0;
}

CBaseWidget* CWidgetFactory::CreateWidget(const std::string& name) const
{
    // A copy, so that a RegisterType call from another thread can replace the entry while this one
    // runs. The mutex is not recursive: holding it during the call would deadlock a nested
    // CreateWidget.
    Creator creator;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Creators.find(name);
        if (it != m_Creators.end())
            creator = it->second;
    }
    // Called without the lock: a widget's Init may load layouts that create more widgets.
    if (!creator)
    {
        TVZ::PrintError("Widget type is not registered - %s", name.c_str());
        return nullptr;
    }
    return creator();
}
} // namespace TVZ::tarvel::ui
