#pragma once

#include "helpers/BaseAction.h"
#include "render/TextureInfo.h"
#include "ui/ImageWidget.h"

#include <memory>
#include <string>

class TheoraVideoClip;
class TheoraVideoManager;

namespace TVZ::tarvel::ui
{
// An Ogg Theora video in the widget tree (layout type "video"): the whole file is read into
// memory and played by the application's video manager; each drawn frame shows the newest
// decoded picture. A video that is not opaque carries its alpha in the right half of each frame.
class CVideoWidget : public CImageWidget
{
public:
    CVideoWidget() = default;
    // Gives the clip back to the video manager and the texture to the device.
    ~CVideoWidget() override;

    using CImageWidget::Init;
    // Opens the video; a missing or damaged file prints "Cannot load video: <path>" and the
    // widget then draws nothing.
    void Init(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque);
    // "video", "play_from_start", "loop", "destroy_at_end", "opaque".
    void LoadFromXml(const pugi::xml_node& element) override;
    void OnRenderChange(int) override {}
    // Losing the focus pauses a playing video, gaining it resumes it (not one stopped by Stop).
    void OnFocusChange(int changeType) override;
    ReturnCodes Update(float dt) override;
    ReturnCodes Draw() override;

    virtual float GetDuration() const { return m_Duration; }
    virtual void SetDuration(float duration) { m_Duration = duration; }

    // Resumes a video that has not ended.
    void Play();
    // Pauses and goes back to the first frame.
    void Stop();
    // The action started when the video ends (with destroy at end); the widget owns it.
    void SetCallback(helpers::CBaseAction* action);

    TheoraVideoClip* GetClip() const { return m_Clip; }
    const TVZ::STextureInfo& GetVideoTexture() const { return m_VideoTexture; }
    bool IsPaused() const { return m_Paused; }
    bool IsOpaque() const { return m_Opaque; }
    bool GetDestroyAtEnd() const { return m_DestroyAtEnd; }
    const std::string& GetPath() const { return m_Path; }

private:
    // Copies the newest ready frame into the texture; false when none was ready.
    bool ShowNextFrame();
    void WaitForCache();
    void CloseClip();
    void EndVideo();

    float m_Duration = 0.0f;
    TheoraVideoClip* m_Clip = nullptr;
    TheoraVideoManager* m_Manager = nullptr; // the manager that made the clip
    TVZ::STextureInfo m_VideoTexture;
    bool m_Opaque = false;
    bool m_DestroyAtEnd = false;
    std::unique_ptr<helpers::CBaseAction> m_EndAction;
    bool m_Paused = false;
    std::string m_Path;
};
} // namespace TVZ::tarvel::ui
