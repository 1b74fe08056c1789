/*
 * Builds the whole showcase in Init: a root of screen size, then three children, each added to the
 * scene before its XML layout is loaded. The list rows are made in code, and the window is shown
 * last.
 */
#include "SceneGallery.h"

#include "core/GameApplication.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WindowWidget.h"

using namespace TVZ::tarvel;

void CSceneGallery::Init()
{
    CBaseWidget::Init();
    SetName("gallery_scene");
    SetCatchTouch(true);
    SetSize(g_Application->m_SystemInfo.GetScreenSize());
    // Button clicks and the other sounds of the widgets.
    g_Application->GetSoundManager().LoadSounds("xml/sounds.xml");

    auto* effects = Create<ui::CBaseWidget>();
    AddChild(effects);
    effects->LoadFromFile("xml/screens/effects/sparkle.xml");

    auto* motion = Create<ui::CBaseWidget>();
    motion->SetCatchTouch(true);
    AddChild(motion);
    motion->LoadFromFile("xml/screens/gallery_motion.xml");
    auto* rows = dynamic_cast<ui::CListViewWidget*>(motion->GetChildByName("rows", true));
    auto* bar = dynamic_cast<ui::CSliderWidget*>(motion->GetChildByName("rows_bar", true));
    // The layout may lack either widget or give it another type; the cast then yields null, and
    // the filling or the slider link is skipped.
    if (rows)
    {
        for (int i = 0; i < 20; ++i)
            rows->AddItem(CreateImageWidget("images/list/row.png"));
        if (bar)
            rows->SetSlider(bar);
    }

    auto* window = Create<ui::CWindowWidget>();
    AddChild(window);
    window->LoadFromFile("xml/screens/gallery.xml");
    window->Show();
}
