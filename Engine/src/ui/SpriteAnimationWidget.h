#pragma once

#include "ui/AnimationType.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"
#include "ui/OwnedChild.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TVZ
{
class CResourceManager;
class IResource;
}

namespace TVZ::tarvel::helpers
{
class CBaseAction;
}

namespace TVZ::tarvel::ui
{
// A frame-by-frame animation: numbered texture files of one folder ("fx/fire.png" gives
// "fx/fire/0.png", "fx/fire/1.png", ...) shown one after another in one of five play modes.
class CSpriteAnimationWidget : public CBaseWidget
{
public:
    using FrameCallback = std::function<void()>;

    CSpriteAnimationWidget() = default;
    ~CSpriteAnimationWidget() override;

    void Init() override;
    // Passes the blend mode on to the frame image.
    void OnBlendChanged() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    // Steps the animation by the gathered time, several frames at once when it fell behind.
    ReturnCodes Update(float dt) override;

    virtual float GetSpeed() const { return m_Speed; }
    virtual void SetSpeed(float speed) { m_Speed = speed; }
    virtual int GetFramesCount() const { return m_FramesCount; }
    virtual void SetFramesCount(int count);
    virtual float GetInterval() const { return m_Interval; }
    virtual void SetInterval(float interval) { m_Interval = interval; }
    virtual int GetStartFrame() const { return m_StartFrame; }
    virtual void SetStartFrame(int start) { m_StartFrame = start; }

    // Numbered frames start ... start + count - 1 of the texture path's folder; shows the first
    // frame of the mode (with the custom UV when one is set).
    void InitAnimation(const std::string& texturePath, int count, float interval, int mode, int start);
    // The same with an explicit list of frame numbers (the custom UV is not applied).
    void InitAnimationFromMap(const std::string& texturePath, const std::vector<int>& frames, float interval,
                              int mode);

    // Runs on from the frame shown.
    void Play();
    // Stops and shows the mode's first frame.
    void Stop();
    // Shows the mode's last frame.
    void ShowLastFrame();
    // Jumps to a random frame, then steps once.
    void RandomFrame();
    // Frame numbers separated by ","; the count follows, nothing is shown anew.
    void SetFramesMap(const std::string& text);
    // Shows one texture in the frame image and takes its size (custom UV applied when set).
    void SetTexture(const std::string& path);

    // Stores (or replaces) the function run when the frame with this number is shown.
    void AddFrameCallback(int frame, FrameCallback callback);
    // Stores (or replaces) the action started when the frame with this number is shown; the
    // widget takes ownership of the action (null drops the frame's action).
    void SetCallback(int frame, helpers::CBaseAction* action);

    // UV rectangle forced on the frame image until the next step; u1 < 0 means none.
    void SetCustomUV(float u1, float v1, float u2, float v2);
    bool HasCustomUV() const { return m_CustomUV[0] >= 0.0f; }

    // One frame on in the play mode, then the frame's callbacks, then the frame is shown.
    void Step();

    int GetIndex() const { return m_Index; }
    // The frame number at the index, or -1 for an empty list.
    int GetFrameNumber() const;
    const std::vector<int>& GetFrames() const { return m_Frames; }
    int GetPlayMode() const { return m_PlayMode; }
    void SetPlayMode(int mode) { m_PlayMode = mode; }
    bool IsFinished() const { return m_Finished; }
    bool IsStopped() const { return m_Stopped; }
    bool IsForward() const { return m_Forward; }
    float GetTime() const { return m_Time; }
    CImageWidget* GetFrameImage() const { return m_Image.Get(); }
    // The file of a frame number: folder + "/" + number + extension.
    std::string GetFramePath(int frame) const;
    // The files of the frames in use, in the list's order.
    std::vector<std::string> GetFramePaths() const;
    // Reads every frame's picture now and keeps it loaded while the widget lives (or until the
    // frames are held again), so that showing a frame later reads no file.
    void HoldFrames();

private:
    // Frames in use: the list's length, or less when SetFramesCount asked for fewer.
    int Count() const;
    int FirstIndex() const;
    void ClampIndex();
    void ShowFrame();
    void ApplyCustomUV();
    void Preload();
    void ReleasePreloaded();

    float m_Speed = 1.0f;
    COwnedChild<CImageWidget> m_Image;
    int m_Index = 0;
    int m_FramesCount = 0;
    float m_Interval = 0.0f;
    float m_Time = 0.0f;
    int m_StartFrame = 0;
    bool m_Stopped = true;
    std::string m_Folder;
    std::string m_Extension;
    int m_PlayMode = AnimationType_ForwardOnce;
    bool m_Finished = true;
    bool m_Forward = true;
    std::map<int, FrameCallback> m_FrameCallbacks;
    std::map<int, std::shared_ptr<helpers::CBaseAction>> m_ScriptCallbacks;
    std::vector<int> m_Frames;
    std::array<float, 4> m_CustomUV{-1.0f, 0.0f, 0.0f, 0.0f};
    // Frames kept loaded by HoldFrames ("repeated"), released with the widget.
    std::vector<TVZ::IResource*> m_Preloaded;
    TVZ::CResourceManager* m_PreloadCache = nullptr;
};
} // namespace TVZ::tarvel::ui
