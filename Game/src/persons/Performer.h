#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <memory>
#include <string>

struct SGameAction;

// A person that carries out the player's orders (a worker, the hero, the companion, the master):
// its free flag, its task code, the order it works on, and the animations of its look, of
// which it shows one at a time.
class CPerformer : public CPerson
{
public:
    // Whether it may be given an order.
    virtual bool IsFree() const { return m_Free; }
    virtual void SetFree(bool free) { m_Free = free; }
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    // The order being carried out (kept after the order left the queue); none when idle.
    const std::shared_ptr<SGameAction>& GetAction() const { return m_Action; }
    void SetAction(const std::shared_ptr<SGameAction>& action) { m_Action = action; }

    // Shows an animation widget as a child and hides, disables and detaches the one shown before.
    void SetAnimation(TVZ::tarvel::ui::CBaseWidget* animation);
    TVZ::tarvel::ui::CBaseWidget* GetCurrentAnimation() const { return m_CurrentAnimation.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetIdleWidget() const { return m_IdleWidget.Get(); }
    void SetIdleWidget(TVZ::tarvel::ui::CBaseWidget* widget) { m_IdleWidget.Reset(widget); }
    // The companion and the master: whether they stand in their idle pose at home (true) or
    // hide there (false).
    bool IsAlwaysVisible() const { return m_AlwaysVisible; }
    void SetAlwaysVisible(bool visible) { m_AlwaysVisible = visible; }
    // The look file loaded last.
    const std::string& GetLook() const { return m_Look; }

protected:
    // Replaces the children by a look file's widget layout, keeping the position and the layer;
    // false (and nothing done) when that look is loaded already.
    bool LoadLook(const std::string& path);

    bool m_Free = true;
    int m_Task = 0;
    std::shared_ptr<SGameAction> m_Action;

private:
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_IdleWidget;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_CurrentAnimation;
    bool m_AlwaysVisible = false;
    std::string m_Look;
};
