/*
 * Plays a Theora clip on the widget's mesh by way of a texture that the widget owns. Update
 * advances the clip, while Draw uploads a ready frame and draws the texture, so the last picture
 * stays up when no new frame is ready. The pause flag holds only a stop made by Init or Stop,
 * apart from the clip's own pause, which focus changes also use. The clip and its manager are set
 * and cleared as a pair.
 */
#include "ui/VideoWidget.h"

#include "core/Console.h"
#include "core/GameApplication.h"
#include "helpers/BaseAction.h"
#include "render/Render.h"
#include "render/TextureManager.h"
#include "ui/WidgetServices.h"
#include "video/TheoraMemoryDataSource.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoFrame.h"
#include "video/TheoraVideoManager.h"

#include <pugixml.hpp>

namespace TVZ::tarvel::ui
{
namespace
{
// Until half the frame queue is decoded, at most a second.
constexpr float kCacheShare = 0.5f;
constexpr float kCacheWait = 1.0f;
} // namespace

CVideoWidget::~CVideoWidget()
{
    CloseClip();
    TVZ::ReleaseTextureRecord(&m_VideoTexture);
}

void CVideoWidget::Init(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque)
{
    CloseClip(); // a widget plays one video
    m_Paused = false;
    m_Opaque = opaque;
    m_DestroyAtEnd = destroyAtEnd;
    m_Path = path;
    TheoraVideoManager* manager = g_Application ? g_Application->GetVideoManager() : nullptr;
    // Returns without an error line; the clip stays null, which the other methods check for.
    if (!manager || !g_Application->m_FileSystem)
        return;
    TVZ::SFileData file = g_Application->m_FileSystem->ReadFile(path, "rb");
    TheoraVideoClip* clip = nullptr;
    if (!file.failed && file.data && file.size > 0)
        clip = manager->createVideoClip(new TheoraMemoryDataSource(file.data.get(), static_cast<size_t>(file.size)));
    // Reached with a null clip for a failed read, an empty file or data the manager could not
    // open.
    if (!clip)
    {
        TVZ::PrintError("Cannot load video: %s", path.c_str());
        return;
    }
    m_Clip = clip;
    m_Manager = manager;
    // Lets frames be decoded first, so that the ShowNextFrame call below can find a picture.
    WaitForCache();
    m_Clip->setAutoRestart(loop);
    m_Duration = m_Clip->getDuration();
    // At x scale 1, a video 1024 wide gets size 1024 and scale 0.5, so it covers 512.
    if (!m_Opaque)
        SetScaleX(GetScale().x * 0.5f); // the right half of each frame is the alpha
    SetSize(TVZ::Vector(static_cast<float>(m_Clip->getWidth()), static_cast<float>(m_Clip->getHeight()), 0.0f));
    m_VideoTexture.size = GetSize();
    ShowNextFrame();
    // The first picture is already in the texture and serves as a still. Its frame was popped, so
    // the clip goes back to frame 0 for Play to begin there.
    if (!playFromStart)
    {
        m_Clip->pause();
        m_Clip->discardFrames();
        m_Clip->seekToFrame(0);
        m_Paused = true;
    }
}

void CVideoWidget::LoadFromXml(const pugi::xml_node& element)
{
    // A missing flag reads as false: the video then waits for Play, runs once, stays after its end
    // and has split alpha.
    Init(element.attribute("video").value(), element.attribute("play_from_start").as_bool(),
         element.attribute("loop").as_bool(), element.attribute("destroy_at_end").as_bool(),
         element.attribute("opaque").as_bool());
}

void CVideoWidget::OnFocusChange(int changeType)
{
    CImageWidget::OnFocusChange(changeType);
    // A video stopped on purpose is left alone, so regaining focus cannot start it.
    if (!m_Clip || m_Paused)
        return;
    if (changeType == 1)
        m_Clip->pause();
    else if (changeType == 0)
        m_Clip->play();
}

ReturnCodes CVideoWidget::Update(float dt)
{
    const ReturnCodes result = CImageWidget::Update(dt);
    if (m_Clip && !m_Clip->isDone() && !m_Clip->isPaused())
        m_Clip->update(dt);
    return result;
}

ReturnCodes CVideoWidget::Draw()
{
    if (!IsVisible() || (!m_Clip && !m_VideoTexture.HasTexture()))
        return RC_CONTINUE;
    // Without destroy at end, a finished clip skips this and the upload below, and its last
    // picture goes on being drawn.
    if (m_Clip && m_Clip->isDone() && m_DestroyAtEnd)
    {
        EndVideo();
        return RC_CONTINUE;
    }
    if (m_Clip && !m_Clip->isDone())
        ShowNextFrame();
    if (!m_VideoTexture.HasTexture())
        return RC_CONTINUE;
    if (IsVerticesDirty())
    {
        UpdateMesh();
        SetVerticesDirty(false);
    }
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (!render)
        return RC_CONTINUE;
    // Drawn in a batch of its own in normal blending, whatever the widget's blend mode.
    render->Flush(true);
    // The flush before this empties the batch ahead of the blend mode change; the one after the
    // mesh keeps later widgets out of it.
    render->ForgetTexture();
    render->SetBlendMode(BLEND_NORMAL);
    render->AddMesh(&m_VideoTexture, GetMesh());
    render->Flush(true);
    render->ForgetTexture();
    return RC_CONTINUE;
}

void CVideoWidget::EndVideo()
{
    // The action starts while the clip and texture still exist. Closing the clip afterwards keeps
    // Draw from coming here again for the same clip.
    if (m_EndAction)
        m_EndAction->Start();
    TVZ::ReleaseTextureRecord(&m_VideoTexture);
    SetVisible(false);
    CloseClip();
}

bool CVideoWidget::ShowNextFrame()
{
    TVZ::CRender* render = CWidgetServices::GetRender();
    TheoraVideoFrame* frame = m_Clip && render ? m_Clip->getNextFrame() : nullptr;
    if (!frame)
        return false;
    // The frame's own size: a widget resized by a layout never makes the copy read past the frame.
    if (m_Opaque)
        render->UpdateTexture(frame->getBuffer(), frame->getBytesPerPixel(), frame->getWidth(), frame->getHeight(),
                             m_VideoTexture);
    else
        render->UpdateTextureSplitAlpha(frame->getBuffer(), frame->getWidth(), frame->getHeight(), m_VideoTexture);
    m_VideoTexture.size = GetSize();
    // Popped only after the copy, since the buffer belongs to the frame.
    m_Clip->popFrame();
    return true;
}

void CVideoWidget::Play()
{
    // A clip that has ended is not restarted here.
    if (!m_Clip || m_Clip->isDone())
        return;
    m_Clip->play();
    WaitForCache();
    m_Paused = false;
}

void CVideoWidget::Stop()
{
    if (!m_Clip)
        return;
    m_Clip->pause();
    m_Clip->discardFrames();
    m_Clip->seekToFrame(0);
    WaitForCache();
    // Set so that OnFocusChange leaves the clip paused until Play clears the flag.
    m_Paused = true;
}

void CVideoWidget::SetCallback(helpers::CBaseAction* action)
{
    // Deletes the action set before; null leaves the video without one.
    m_EndAction.reset(action);
}

void CVideoWidget::WaitForCache()
{
    if (m_Clip)
        m_Clip->waitForCache(kCacheShare, kCacheWait);
}

void CVideoWidget::CloseClip()
{
    if (m_Clip && m_Manager)
        m_Manager->destroyVideoClip(m_Clip);
    // Clearing both makes a second call harmless, as when the destructor follows EndVideo.
    m_Clip = nullptr;
    m_Manager = nullptr;
}
} // namespace TVZ::tarvel::ui
