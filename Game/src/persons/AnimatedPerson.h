#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <functional>
#include <map>
#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;
}
namespace TVZ::tarvel::helpers
{
class CActionQueue;
}

// A person with a look: the animations of a look file, of which it shows one at a time, and a
// shadow. The animation widgets of a look are kept by tag (an animation set is eight widgets,
// tag = the set's base + the direction index); the ones not shown are not children, so the
// person destroys them itself when it loads another look or goes.
class CAnimatedPerson : public CPerson
{
public:
    static constexpr const char* SHADOW_PICTURE = "images/person/shadow.png";

    CAnimatedPerson() = default;
    ~CAnimatedPerson() override;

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
    // Every animation of the look, the one shown and those kept aside.
    std::vector<TVZ::tarvel::ui::CBaseWidget*> GetAnimations() const;
    // The look file loaded last.
    const std::string& GetLook() const { return m_Look; }
    TVZ::tarvel::ui::CImageWidget* GetShadow() const;
    // The direction index of a movement from the person towards a place.
    int GetFacing(const TVZ::Vector& place) const { return GetDirectionIndex(GetPosition(), place); }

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
    void ShowAnimation(int base, int direction);
    // The draw layer follows the height: the integer part of y (the parent re-sorts).
    void KeepLayerAtHeight(const TVZ::Vector& position);
    // A widget just shown by SetAnimation (its speed, its layer).
    virtual void OnAnimationShown(TVZ::tarvel::ui::CBaseWidget& animation) { (void)animation; }
    // A helper widget of the person (an emitter, a road spot) goes to the person's parent, where
    // it draws in the field's own space.
    void MoveToOwnParent(TVZ::tarvel::ui::CBaseWidget* helper);
    // Walks to a point of a patrol. Where no open road leads there the person still goes (it stands
    // on the point at once), and the first such walk prints an error line.
    void GoToPatrolPoint(int pointId);
    // After a wait (a queue of the person's, which stands still while the person is not
    // updated), calls a function, unless the person went meanwhile. A new wait replaces the one
    // before.
    void WaitThen(float seconds, std::function<void()> then);
    // The person fades out in 0.4 s while it swells to 1.1 and shrinks to nothing (0.2 s each);
    // it stays in the widget tree.
    void FadeAway();
    // Plays a voice "<prefix><n>" with n from 1 to count, drawn with the game's random numbers.
    static void PlayRandomVoice(const std::string& prefix, int count);

private:
    static void Prepare(TVZ::tarvel::ui::CBaseWidget& widget, bool keepChild);
    void ReleaseAnimations();

    std::map<int, CWidgetRef<TVZ::tarvel::ui::CBaseWidget>> m_Animations;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_IdleWidget;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_CurrentAnimation;
    CWidgetRef<TVZ::tarvel::ui::CImageWidget> m_Shadow;
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_Wait;
    std::string m_Look;
    bool m_NoRoadReported = false;
};
