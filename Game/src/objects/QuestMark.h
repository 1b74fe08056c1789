#pragma once

#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// The bobbing sign over a path object that a level script marks as a goal: the unready picture
// while the player cannot pay for the object's work, the ready one when everything is at hand,
// and a vanishing animation once the goal is complete.
class CQuestMark : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/quest_mark.xml";
    enum ETag
    {
        TAG_UNREADY = 100,
        TAG_READY = 101,
        TAG_EFFECT = 102
    };

    CQuestMark() = default;

    // Loads the layout, finds its parts and starts the bobbing; not complete.
    void Init() override;

    // Unless complete or already ready: the ready picture instead of the unready one, with a burst.
    void SetReady();
    // Unless complete: the unready picture; the mark is enabled, visible and updated again.
    void SetUnready();
    // Unless complete: the ready picture, without the burst.
    void SetInstantReady();
    // The goal is done: both pictures fade and shrink to a tenth in 0.4 s; later calls change nothing.
    void SetComplete();
    bool IsComplete() const { return m_Complete; }

    TVZ::tarvel::ui::CBaseWidget* GetUnreadyPicture() const { return m_Unready.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetReadyPicture() const { return m_Ready.Get(); }

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Unready;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Ready;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::particles::CEmmiterWidget> m_Effect;
    bool m_Complete = false;
};
