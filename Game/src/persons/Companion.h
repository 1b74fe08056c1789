#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <memory>
#include <string>

struct SGameAction;

// The companion: he carries out the companion orders (fights, the guard tower, repairs, attacks).
class CCompanion : public CPerson
{
public:
    // Task codes: 1 idle at home.
    enum ETask
    {
        TASK_NONE = 0,
        TASK_AT_HOME = 1
    };

    CCompanion() = default;

    // A companion person (type 2), speed 150, free.
    void Init() override;

    // Whether he stands in his idle pose at home (true) or hides there (false).
    bool IsAlwaysVisible() const { return m_AlwaysVisible; }
    void SetAlwaysVisible(bool visible) { m_AlwaysVisible = visible; }
    // His idle animation (tag 1300 of his look) and the animation shown now.
    TVZ::tarvel::ui::CBaseWidget* GetIdleWidget() const { return m_IdleWidget.Get(); }
    void SetIdleWidget(TVZ::tarvel::ui::CBaseWidget* widget) { m_IdleWidget.Reset(widget); }
    TVZ::tarvel::ui::CBaseWidget* GetCurrentAnimation() const { return m_CurrentAnimation.Get(); }
    void SetCurrentAnimation(TVZ::tarvel::ui::CBaseWidget* widget) { m_CurrentAnimation.Reset(widget); }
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
