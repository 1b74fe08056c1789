#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SGameAction;
class CBasePathObject;
namespace TVZ::tarvel::ui
{
class CImageWidget;
}
namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// A person that carries out the player's orders (a worker, the hero, the companion, the master):
// its free flag, its task code, the order it works on, and the animations of its look, of
// which it shows one at a time. The animation widgets of a look are kept by tag (an animation
// set is eight widgets, tag = the set's base + the direction index); the ones not shown are not
// children, so the performer destroys them itself when it loads another look or goes.
class CPerformer : public CPerson
{
public:
    using Items = std::vector<std::pair<std::string, int>>;

    static constexpr const char* SHADOW_PICTURE = "images/person/shadow.png";

    CPerformer() = default;
    ~CPerformer() override;

    // Whether it may be given an order.
    virtual bool IsFree() const { return m_Free; }
    virtual void SetFree(bool free) { m_Free = free; }
    int GetTask() const { return m_Task; }
    void SetTask(int task) { m_Task = task; }
    // The order being carried out (kept after the order left the queue); none when idle.
    const std::shared_ptr<SGameAction>& GetAction() const { return m_Action; }
    void SetAction(const std::shared_ptr<SGameAction>& action) { m_Action = action; }
    // The object of the current order, or null (no order, or the object is gone).
    CBasePathObject* GetActionObject() const;

    // Shows an animation widget as a visible, enabled, running child (fully opaque unless told
    // otherwise) and hides, disables and detaches the one shown before; the same widget again
    // does nothing. Null only hides the former one.
    void SetAnimation(TVZ::tarvel::ui::CBaseWidget* animation, bool opaque = true);
    TVZ::tarvel::ui::CBaseWidget* GetCurrentAnimation() const { return m_CurrentAnimation.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetIdleWidget() const { return m_IdleWidget.Get(); }
    void SetIdleWidget(TVZ::tarvel::ui::CBaseWidget* widget) { m_IdleWidget.Reset(widget); }
    // The widget of the look with a tag (a set's base + a direction), or null when the look has none.
    TVZ::tarvel::ui::CBaseWidget* GetAnimation(int tag) const;
    TVZ::tarvel::ui::CBaseWidget* GetAnimation(int base, int direction) const { return GetAnimation(base + direction); }
    // The companion and the master: whether they stand in their idle pose at home (true) or
    // hide there (false).
    bool IsAlwaysVisible() const { return m_AlwaysVisible; }
    void SetAlwaysVisible(bool visible) { m_AlwaysVisible = visible; }
    // The look file loaded last.
    const std::string& GetLook() const { return m_Look; }
    TVZ::tarvel::ui::CImageWidget* GetShadow() const;

    // The direction index of a movement from the person towards the object.
    int GetFacing(const CBasePathObject& object) const;
    // Whether the person stands inside the object's box: |dx| below half its width and |dy|
    // below half its height.
    bool IsInBoxOf(const CBasePathObject& object) const;
    // What an object gives when it is delivered (its override, else its record's gives).
    static Items GetGives(const CBasePathObject& object);
    static bool HasGives(const CBasePathObject& object) { return !GetGives(object).empty(); }

protected:
    // Replaces the children by a look file's widget layout, keeping the position and the layer;
    // the former look's animations go. False (and nothing done) when that look is loaded already.
    bool LoadLook(const std::string& path);
    // Forgets the stored look path, so that the same look loads again.
    void ForgetLook() { m_Look.clear(); }
    // Takes the eight widgets of a set out of the look (direct children with tags base to base + 7)
    // and keeps them, prepared: bottom-centred, hidden, disabled, not running, detached.
    void TakeAnimationSet(int base);
    // The same for one widget; with keepChild it stays a child. Returns it (null when absent).
    TVZ::tarvel::ui::CBaseWidget* TakeAnimation(int tag, bool keepChild);
    // The shadow picture at an offset and a scale, added as a child.
    void AddShadow(float offsetX, float offsetY, float scale, bool visible);
    // Shows the walk of a direction and the like: the widget of a set, when the look has it.
    void ShowAnimation(int base, int direction) { SetAnimation(GetAnimation(base, direction)); }
    // Walks home; without a home nothing happens.
    void GoHome();
    // A helper widget of the person (an emitter) goes to the person's parent, where it draws in
    // the field's own space.
    void MoveToOwnParent(TVZ::tarvel::ui::CBaseWidget* helper);
    // Plays a voice "<prefix><n>" with n from 1 to count, drawn with the game's random numbers.
    static void PlayRandomVoice(const std::string& prefix, int count);
    // The current order is given up: it leaves the queue, what it paid comes back, and the person
    // walks home with the task code given, free. Without an order nothing happens.
    void GiveUpOrder(int homeTask);
    // On arriving with a walking task code from first to last: an order whose object went meanwhile
    // is given up (as GiveUpOrder); true when it was.
    bool GiveUpIfObjectWent(int firstTask, int lastTask, int homeTask);
    // Starts the object's work; the callback runs when it ends, unless the person is gone.
    void StartWorkOn(CBasePathObject& object, std::function<void()> onEnd);
    // The rest after a work ends: it counts down, and once it is over (true, this frame only) the
    // person may walk home, unless the level is complete.
    void StartRest(float seconds) { m_RestCountdown = seconds; }
    bool RestIsOver(float dt);
    float GetRestCountdown() const { return m_RestCountdown; }
    // An emitter of the look: its position in the look becomes the offset (its own position is
    // then 0), it stops and it is kept when children go.
    static TVZ::tarvel::particles::CEmmiterWidget* TakeEmitter(CBaseWidget& look, int tag, TVZ::Vector& offset);
    // An emitter that goes with the person: it is not kept any more and leaves.
    static void ReleaseEmitter(CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget>& emitter);
    // The emitter's emission point for a place in its parent: the place divided by its scale.
    static void EmitAt(TVZ::tarvel::particles::CEmmiterWidget& emitter, const TVZ::Vector& place);

    bool m_Free = true;
    int m_Task = 0;
    std::shared_ptr<SGameAction> m_Action;
    float m_RestCountdown = 0.0f;

private:
    static void Prepare(TVZ::tarvel::ui::CBaseWidget& widget, bool keepChild);
    void ReleaseAnimations();

    std::map<int, CWidgetRef<TVZ::tarvel::ui::CBaseWidget>> m_Animations;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_IdleWidget;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_CurrentAnimation;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Shadow;
    bool m_AlwaysVisible = false;
    std::string m_Look;
};
