#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <memory>
#include <string>

struct SGameAction;

// The master: he repairs foot traps and the funicular.
class CMaster : public CPerson
{
public:
    // Task codes: 2 idle at home.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 2
    };

    CMaster() = default;

    // A master person (type 5), speed 150, free.
    void Init() override;

    // Shows an animation widget as his child and hides, disables and detaches the one shown before.
    void SetAnimation(TVZ::tarvel::ui::CBaseWidget* animation);
    TVZ::tarvel::ui::CBaseWidget* GetCurrentAnimation() const { return m_CurrentAnimation.Get(); }

    bool IsAlwaysVisible() const { return m_AlwaysVisible; }
    void SetAlwaysVisible(bool visible) { m_AlwaysVisible = visible; }
    // His idle animation (tag 1200 of his look).
    TVZ::tarvel::ui::CBaseWidget* GetIdleWidget() const { return m_IdleWidget.Get(); }
    void SetIdleWidget(TVZ::tarvel::ui::CBaseWidget* widget) { m_IdleWidget.Reset(widget); }
    bool IsFree() const { return m_Free; }
    void SetFree(bool free) { m_Free = free; }
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    const std::shared_ptr<SGameAction>& GetAction() const { return m_Action; }
    void SetAction(const std::shared_ptr<SGameAction>& action) { m_Action = action; }

private:
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_IdleWidget;
    bool m_Free = true;
    bool m_AlwaysVisible = false;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_CurrentAnimation;
    int m_Task = TASK_NONE;
    std::shared_ptr<SGameAction> m_Action;
    std::string m_Look;
};
