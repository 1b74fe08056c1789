#pragma once

#include "level/WidgetRef.h"
#include "play/FindTagged.h"
#include "ui/BaseWidget.h"

namespace TVZ
{
class CConfig;
}

// The game scene's own layout: its parts by tag, and the containers that the level's parts go
// in, each looked up once and kept until the layout is read again.
class CSceneLayout
{
public:
    static constexpr const char* LAYOUT = "xml/screens/Duskhollow/Duskhollow.xml";

    // The scene's parts that others look up by tag.
    enum ETag
    {
        TAG_CRAFT_BUTTON = 100,
        TAG_PAUSE_BUTTON = 101,
        TAG_COVER = 200,
        TAG_SCENE_CONTAINER = 300,
        TAG_ARROW_CONTAINER = 301,
        TAG_INFO_LAYER = 302,
        TAG_TASKS_PANEL = 303,
        TAG_PROGRESS_BAR_LAYER = 304,
        TAG_WINDOW_LAYER = 305,
        TAG_BONUS_PANEL = 306,
        TAG_UPDATE_CONTAINER = 307,
        TAG_START_OVERLAY = 308,
        TAG_BLOCKED_CONTAINER = 309,
        TAG_CRAFT_LAYER = 310,
        TAG_LEVEL_NUMBER = 311,
        TAG_TIME_BAR = 312,
        TAG_START_PICTURE = 313,
        TAG_START_ITEMS_B = 314,
        TAG_START_ITEMS_A = 315,
        TAG_FULL_SCREEN_LAYER = 316,
        TAG_TOP_BAR = 130,
        TAG_TIMER = 131,
        TAG_HUD_TOGGLE = 999,
        TAG_CLOCK = 4000
    };

    // The layout of a scene (which reads its file itself).
    explicit CSceneLayout(TVZ::tarvel::ui::CBaseWidget& scene) : m_Scene(scene) {}
    CSceneLayout(const CSceneLayout&) = delete;
    CSceneLayout& operator=(const CSceneLayout&) = delete;

    // The layout file read as a configuration store; false when it cannot be read.
    static bool ReadConfig(TVZ::CConfig& config);

    // A part of the scene's own layout by tag and type, depth first, outside the level's scene
    // container (whose objects and persons carry tags of their own) and outside what the window
    // layer and the craft layer hold (windows and the craft panel, with tags of their own); null
    // when absent.
    template <class T = TVZ::tarvel::ui::CBaseWidget>
    T* FindPart(int tag) const
    {
        const auto search = [this, tag](const auto& widgets) -> T* {
            for (TVZ::tarvel::ui::CBaseWidget* child : widgets)
            {
                const bool own = child->GetParent() == &m_Scene;
                if (child->GetTag() == TAG_SCENE_CONTAINER && own)
                    continue;
                if (T* typed = child->GetTag() == tag ? dynamic_cast<T*>(child) : nullptr)
                    return typed;
                if (own && (child->GetTag() == TAG_WINDOW_LAYER || child->GetTag() == TAG_CRAFT_LAYER))
                    continue;
                if (T* below = FindTagged<T>(*child, tag))
                    return below;
            }
            return nullptr;
        };
        if (T* found = search(m_Scene.GetChildren()))
            return found;
        return search(m_Scene.GetPendingAdds());
    }

    // The direct child with tag 300 (the level's scene layout goes in).
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer();
    // The direct child with tag 301 (order arrows, ready marks).
    TVZ::tarvel::ui::CBaseWidget* GetArrowContainer();
    // The part with tag 304 where the path objects' progress bars are drawn above the objects.
    TVZ::tarvel::ui::CBaseWidget* GetProgressBarLayer();
    // The parts of tags 305, 307, 308, 309, 310 and 316, anywhere below the scene.
    TVZ::tarvel::ui::CBaseWidget* GetWindowLayer();
    TVZ::tarvel::ui::CBaseWidget* GetUpdateContainer();
    TVZ::tarvel::ui::CBaseWidget* GetStartOverlay();
    TVZ::tarvel::ui::CBaseWidget* GetBlockedUpdateContainer();
    TVZ::tarvel::ui::CBaseWidget* GetCraftLayer();
    TVZ::tarvel::ui::CBaseWidget* GetFullScreenLayer();
    // Forgets the containers looked up (the layout is read again, or a new level).
    void Clear();
    // A container, or the scene itself (with an error line) when the layout lacks it.
    TVZ::tarvel::ui::CBaseWidget* OrScene(TVZ::tarvel::ui::CBaseWidget* container, int tag, const char* what);

private:
    using WidgetRef = CWidgetRef<TVZ::tarvel::ui::CBaseWidget>;

    TVZ::tarvel::ui::CBaseWidget* Find(WidgetRef& cache, int tag, bool anywhere);

    TVZ::tarvel::ui::CBaseWidget& m_Scene;
    WidgetRef m_SceneContainer;
    WidgetRef m_ArrowContainer;
    WidgetRef m_ProgressBarLayer;
    WidgetRef m_WindowLayer;
    WidgetRef m_UpdateContainer;
    WidgetRef m_StartOverlay;
    WidgetRef m_BlockedContainer;
    WidgetRef m_CraftLayer;
    WidgetRef m_FullScreenLayer;
};
