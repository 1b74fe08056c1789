/*
 * Asks the widget factory for a widget by each layout name and compares the class of the result
 * with the one the table gives. The types have to be registered first, since the factory is asked
 * for them by name. Each widget must also be known to the widget registry as live, and is then
 * given back through Destroy and one purge at the end.
 */
#include "TestApplication.h"

#include "helpers/ActionQueue.h"
#include "particles/EmmiterWidget.h"
#include "particles/WidgetTypes.h"
#include "ui/AreaWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/TextButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/VideoWidget.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace TVZ::tarvel;

// Every layout type of the engine makes a registered widget of its own class.
TEST(WidgetTypes, EveryEngineTypeIsRegistered)
{
    TestApplication app;
    particles::RegisterWidgetTypes(); // as the program's start does
    const struct
    {
        const char* name;
        // A type_info cannot be copied, so the table holds references; the objects live until the
        // program ends.
        const std::type_info& type;
    } types[] = {
        {"container", typeid(ui::CBaseWidget)},
        {"image", typeid(ui::CImageWidget)},
        {"text", typeid(ui::CTextWidget)},
        {"button", typeid(ui::CButtonWidget)},
        {"video", typeid(ui::CVideoWidget)},
        {"checkbox", typeid(ui::CCheckboxWidget)},
        {"clip", typeid(ui::CClipWidget)},
        {"area", typeid(ui::CAreaWidget)},
        {"slider", typeid(ui::CSliderWidget)},
        {"particle", typeid(particles::CEmmiterWidget)},
        {"input_text", typeid(ui::CInputTextWidget)},
        {"list", typeid(ui::CListViewWidget)},
        {"text_button", typeid(ui::CTextButtonWidget)},
        {"sprite_animation", typeid(ui::CSpriteAnimationWidget)},
    };
    ui::CWidgetFactory& factory = ui::CWidgetFactory::GetInstance();
    for (const auto& t : types)
    {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(factory.IsRegistered(t.name));
        ui::CBaseWidget* widget = factory.CreateWidget(t.name);
        ASSERT_NE(widget, nullptr);
        // Dereferencing makes typeid look at the object's real class, so a widget of a base or
        // derived class fails here.
        EXPECT_EQ(typeid(*widget), t.type);
        EXPECT_TRUE(ui::CWidgetRegistry::GetInstance().IsLive(widget));
        widget->Destroy();
    }
    ui::CWidgetRegistry::GetInstance().DeleteMarked();
}
