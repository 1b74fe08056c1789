#pragma once

#include "core/Vector.h"
#include "ui/AnimationType.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TVZ::tarvel::helpers
{
class CBaseAction;
}

namespace TVZ::tarvel::ui
{
// A cut-out animation from a clip file: picture parts, possibly nested, each moved, scaled,
// turned and faded along its own keyframes. The same class is the whole clip and each part.
class CClipWidget : public CBaseWidget
{
public:
    // One pose of a part's track.
    struct SKeyframe
    {
        TVZ::Vector pivot;
        TVZ::Vector position;
        TVZ::Vector scale{1.0f, 1.0f, 0.0f};
        float angle = 0.0f; // degrees
        float alpha = 0.0f; // 0 to 255
        float time = 0.0f;  // a fraction of the duration
        float red = 255.0f;
        float green = 255.0f;
        float blue = 255.0f;
    };

    using Easing = float (*)(float t, float b, float c, float d);
    // The tag of a part's picture child.
    static constexpr int kPictureTag = 333;
    // A clip advances in steps of this length.
    static constexpr float kStep = 1.0f / 30.0f;

    CClipWidget() = default;
    ~CClipWidget() override;

    void Init() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    // Advances the current time in steps and poses the parts.
    ReturnCodes Update(float dt) override;

    virtual float GetSpeed() const { return m_Speed; }
    virtual void SetSpeed(float speed) { m_Speed = speed; }

    // Builds the parts of the named animation of a clip file (empty name: the first one);
    // the parts of an earlier load are removed first.
    void LoadFromXML(const std::string& path, const std::string& animation);
    // Runs on; from start shows the pose the mode starts from.
    void Play(bool fromStart);
    // Stops, runs the end callback and the end action, and shows the mode's rest pose.
    void Stop();
    // The play mode and the action started when the clip stops (the clip takes ownership).
    void SetAnimationType(int mode, helpers::CBaseAction* action);
    // Poses this clip or part and every part inside it for a fraction of the duration.
    void ApplyTime(float fraction);

    // The function run whenever the clip stops (empty: none).
    void SetEndCallback(std::function<void()> callback);

    bool IsLoaded() const { return m_Loaded; }
    bool IsStopped() const { return m_Stopped; }
    bool IsForward() const { return m_Forward; }
    int GetPlayMode() const { return m_PlayMode; }
    int GetDepth() const { return m_Depth; }
    float GetDuration() const { return m_Duration; }
    float GetCurrentTime() const { return m_CurrentTime; }
    // The parts directly inside this clip or part that still live.
    std::vector<CClipWidget*> GetParts() const;
    const std::vector<SKeyframe>& GetKeyframes() const { return m_Keyframes; }
    CImageWidget* GetPicture() const { return m_Picture.Get(); }
    Easing GetEasing() const { return m_Easing; }
    // A part of this clip or of its parts by name (depth first), or null.
    CClipWidget* FindPart(const std::string& name) const;

private:
    void RemoveParts();
    void BuildPart(const pugi::xml_node& element);
    void ReadKeyframe(const pugi::xml_node& element, const TVZ::Vector& pivot);
    void ApplyPose(float fraction);
    void SetPose(const SKeyframe& pose);
    // One step of the play mode; false when the clip stopped.
    bool StepTime();
    void RestoreColor();

    std::vector<SKeyframe> m_Keyframes;
    // The parts, each with its life token: code or a script may destroy a part.
    struct SPart
    {
        CClipWidget* widget;
        std::weak_ptr<const void> alive;
    };
    std::vector<SPart> m_Parts;
    float m_Speed = 1.0f;
    int m_Depth = 0;
    Easing m_Easing = nullptr;
    bool m_Loaded = false;
    bool m_Stopped = true;
    float m_Step = kStep;
    float m_TimeGathered = 0.0f;
    COwnedChild<CImageWidget> m_Picture;
    float m_Duration = 0.0f;
    float m_CurrentTime = 0.0f;
    bool m_Forward = true;
    int m_PlayMode = AnimationType_ForwardLoop;
    std::function<void()> m_EndCallback;
    bool m_HasEndCallback = false;
    std::shared_ptr<helpers::CBaseAction> m_EndAction;
};
} // namespace TVZ::tarvel::ui
