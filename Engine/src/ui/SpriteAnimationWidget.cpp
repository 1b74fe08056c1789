/*
 * Plays a run of numbered picture files in one image child and takes over that picture's size.
 * InitAnimation or InitAnimationFromMap fills m_Frames and picks the first index; Update turns
 * elapsed time into calls of Step, which moves m_Index by the play mode, runs the callbacks of the
 * frame reached and then shows it. m_Index is a position in m_Frames, not a frame number, and the
 * code that replaces or shortens the list resets or clamps it. Init has to come first because it
 * creates the image, and nothing moves until Play clears the stopped and finished flags.
 */
#include "ui/SpriteAnimationWidget.h"

#include "core/Console.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "helpers/BaseAction.h"
#include "ui/AdoptedAction.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TVZ::tarvel::ui
{
namespace
{
// Steps one update may catch up at most; the rest of a huge time is dropped.
constexpr int kMaxStepsPerUpdate = 1024;
// Frames one numbered run may have; each is a file of its own, so more come from broken data.
constexpr int kMaxFrames = 10000;

// from_chars takes neither leading blanks nor a plus sign, so both are skipped by hand. Text after
// the number is ignored: "0.5x" gives 0.5. from_chars also accepts "inf" and "nan", which the
// final test turns down.
bool ReadFloat(const std::string& text, float& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && std::isfinite(value);
}

// "." and the texture path's extension.
std::string FrameExtension(const std::string& texturePath)
{
    std::string extension(1, '.');
    extension += TVZ::GetExtension(texturePath);
    return extension;
}

bool IsTrue(const pugi::xml_attribute& attribute)
{
    return attribute.as_bool(false);
}
} // namespace

CSpriteAnimationWidget::~CSpriteAnimationWidget()
{
    // m_Preloaded holds plain pointers, so no member's destructor would give these resources back.
    ReleasePreloaded();
}

void CSpriteAnimationWidget::Init()
{
    m_Image.Reset(Create<CImageWidget>());
    AddChild(m_Image.Get());
    // Either of m_Finished and m_Stopped is enough to hold Update back; Play clears both.
    m_Finished = true;
    m_Forward = true;
    m_Stopped = true;
    m_Speed = 1.0f;
    SetCascadeColorChange(true);
    m_CustomUV = {-1.0f, 0.0f, 0.0f, 0.0f};
}

// The blend mode may be set before Init has created the image, hence the null test.
void CSpriteAnimationWidget::OnBlendChanged()
{
    if (!m_Image)
        return;
    m_Image->SetBlendMode(GetBlendMode());
    m_Image->OnBlendChanged();
}

void CSpriteAnimationWidget::SetFramesCount(int count)
{
    // The number asked for is stored even when it exceeds the list: with 5 frames and a count of
    // 8, GetFramesCount says 8 while Count() gives 5.
    m_FramesCount = std::max(count, 0);
    ClampIndex();
}

int CSpriteAnimationWidget::Count() const
{
    return std::clamp(m_FramesCount, 0, static_cast<int>(m_Frames.size()));
}

int CSpriteAnimationWidget::GetFrameNumber() const
{
    // With an empty list m_Index is still 0, so the index has to be compared with Count() before
    // the list is read.
    if (m_Index < 0 || m_Index >= Count())
        return -1;
    return m_Frames[static_cast<size_t>(m_Index)];
}

std::string CSpriteAnimationWidget::GetFramePath(int frame) const
{
    const std::string number = std::to_string(frame);
    std::string path;
    path.reserve(m_Folder.size() + 1 + number.size() + m_Extension.size());
    path.append(m_Folder).append(1, '/').append(number).append(m_Extension);
    return path;
}

// A backward mode with 5 frames starts at index 4, the other modes at 0. An empty list gives 0,
// never -1.
int CSpriteAnimationWidget::FirstIndex() const
{
    switch (m_PlayMode)
    {
    case AnimationType_BackwardOnce:
    case AnimationType_BackwardLoop:
        return std::max(Count() - 1, 0);
    default:
        return 0;
    }
}

void CSpriteAnimationWidget::ClampIndex()
{
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs a low bound
    // that is not above the high one.
    m_Index = std::clamp(m_Index, 0, std::max(Count() - 1, 0));
}

// Replaces the frame list but leaves the stopped, finished and direction flags alone, so an
// animation that is playing goes on with the new frames.
void CSpriteAnimationWidget::InitAnimation(const std::string& texturePath, int count, float interval, int mode,
                                           int start)
{
    m_Frames.clear();
    count = std::max(count, 0);
    if (count > kMaxFrames)
    {
        PrintError("Sprite animation %s: %d frames asked for, the first %d are played", texturePath.c_str(), count,
                   kMaxFrames);
        count = kMaxFrames;
    }
    // Written as a subtraction so that the test itself cannot overflow. Example: 5 frames from the
    // largest int minus 1 leave kept = 2, the last two numbers an int can hold.
    if (count > 0 && start > std::numeric_limits<int>::max() - (count - 1))
    {
        // Frame numbers past the largest int do not exist.
        const int kept = std::numeric_limits<int>::max() - start + 1;
        PrintError("Sprite animation %s: %d frames from %d run past the last frame number, %d are played",
                   texturePath.c_str(), count, start, kept);
        count = kept;
    }
    m_Frames.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_Frames.push_back(start + i);
    m_StartFrame = start;
    m_FramesCount = count;
    m_Interval = interval;
    m_PlayMode = mode;
    m_Extension = FrameExtension(texturePath);
    m_Folder = TVZ::RemoveExtension(texturePath);
    m_Time = 0.0f;
    // FirstIndex reads the frame list, the count and the play mode, so all three have to be set by
    // now.
    m_Index = FirstIndex();
    ShowFrame();
    ApplyCustomUV();
}

// The numbers may come in any order and repeat: 0, 1, 2, 1 shows frame 1 twice a round and runs
// its callbacks both times. The start frame is reported as 0, whatever number the list begins
// with.
void CSpriteAnimationWidget::InitAnimationFromMap(const std::string& texturePath, const std::vector<int>& frames,
                                                  float interval, int mode)
{
    m_Frames = frames;
    m_StartFrame = 0;
    m_FramesCount = static_cast<int>(frames.size());
    m_Interval = interval;
    m_PlayMode = mode;
    m_Extension = FrameExtension(texturePath);
    m_Folder = TVZ::RemoveExtension(texturePath);
    m_Time = 0.0f;
    m_Index = FirstIndex();
    ShowFrame();
}

void CSpriteAnimationWidget::Play()
{
    // Index and gathered time stay as they are. After a forward run has ended on its last frame,
    // the next step would finish it again at once, so call Stop first to replay it from the
    // beginning.
    m_Stopped = false;
    m_Finished = false;
}

void CSpriteAnimationWidget::Stop()
{
    m_Stopped = true;
    switch (m_PlayMode)
    {
    case AnimationType_ForwardOnce:
    case AnimationType_ForwardLoop:
    case AnimationType_PingPong:
    case AnimationType_BackwardOnce:
    case AnimationType_BackwardLoop:
        m_Index = FirstIndex();
        break;
    default:
        break; // another mode keeps its index
    }
    // The index of an unlisted mode may lie outside a list that has changed, so it is clamped
    // before the frame is shown.
    ClampIndex();
    ShowFrame();
}

void CSpriteAnimationWidget::ShowLastFrame()
{
    switch (m_PlayMode)
    {
    case AnimationType_ForwardOnce:
    case AnimationType_ForwardLoop:
        // An empty list gives -1 here, which ClampIndex below lifts to 0. The flags are untouched,
        // so a running animation carries on from this frame.
        m_Index = Count() - 1;
        break;
    case AnimationType_BackwardOnce:
    case AnimationType_BackwardLoop:
        m_Index = 0;
        break;
    default:
        break; // ping-pong and other modes keep the index
    }
    ClampIndex();
    ShowFrame();
}

void CSpriteAnimationWidget::RandomFrame()
{
    const int count = Count();
    if (count <= 0)
        return;
    // Step moves one further than the number drawn: with 5 frames in a forward loop, drawing 4
    // shows index 0. In a play-once mode, drawing the last index of the run finishes it.
    m_Index = TVZ::Rand() % count;
    Step();
}

void CSpriteAnimationWidget::SetFramesMap(const std::string& text)
{
    m_Frames.clear();
    // strtol returns 0 for a piece without a number, so "3,x,5" becomes frames 3, 0, 5.
    for (const std::string& piece : TVZ::SplitString(text, ','))
        m_Frames.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
    m_FramesCount = static_cast<int>(m_Frames.size());
    ClampIndex();
}

// The index does not change, so the next step replaces this picture with one from the frame list.
void CSpriteAnimationWidget::SetTexture(const std::string& path)
{
    if (!m_Image)
        return;
    m_Image->SetVisible(true);
    m_Image->SetTexture(path);
    SetSize(m_Image->GetSize());
    ApplyCustomUV();
}

void CSpriteAnimationWidget::AddFrameCallback(int frame, FrameCallback callback)
{
    // The key is the frame number, not the index. An empty function removes the entry, so Step
    // never calls an empty one.
    if (callback)
        m_FrameCallbacks[frame] = std::move(callback);
    else
        m_FrameCallbacks.erase(frame);
}

void CSpriteAnimationWidget::SetCallback(int frame, helpers::CBaseAction* action)
{
    if (action == nullptr)
    {
        m_ScriptCallbacks.erase(frame);
        return;
    }
    // A replaced action lives on while Step still holds its copy, so an action may replace itself
    // while it is being started.
    m_ScriptCallbacks[frame] = AdoptAction(action);
}

void CSpriteAnimationWidget::SetCustomUV(float u1, float v1, float u2, float v2)
{
    // A rectangle with negative u1 is stored but not applied; the image keeps its present UV until
    // something else sets it.
    m_CustomUV = {u1, v1, u2, v2};
    ApplyCustomUV();
}

void CSpriteAnimationWidget::ApplyCustomUV()
{
    if (m_Image && HasCustomUV())
        m_Image->SetUV(m_CustomUV[0], m_CustomUV[1], m_CustomUV[2], m_CustomUV[3]);
}

void CSpriteAnimationWidget::ShowFrame()
{
    if (!m_Image)
        return;
    const int frame = GetFrameNumber();
    if (frame < 0)
    {
        m_Image->SetVisible(false); // an empty frame list shows nothing
        return;
    }
    m_Image->SetVisible(true);
    m_Image->SetTexture(GetFramePath(frame));
    // The widget's size follows the picture, so frames of different sizes resize it while it
    // plays.
    SetSize(m_Image->GetSize());
}

void CSpriteAnimationWidget::Step()
{
    const int count = Count();
    switch (m_PlayMode)
    {
    case AnimationType_ForwardOnce:
        // The last frame stays for one more interval before the run counts as finished. With 3
        // frames, index 2 becomes 3, is set back to 2 and m_Finished is set; that frame's
        // callbacks run on this step too.
        if (++m_Index >= count)
        {
            m_Finished = true;
            m_Index = count - 1;
        }
        break;
    case AnimationType_BackwardOnce:
        if (--m_Index < 0)
        {
            m_Finished = true;
            m_Index = 0;
        }
        break;
    case AnimationType_ForwardLoop:
        if (++m_Index >= count)
            m_Index = 0;
        break;
    case AnimationType_BackwardLoop:
        if (--m_Index < 0)
            m_Index = count - 1;
        break;
    case AnimationType_PingPong:
        // Turning round takes a step of its own, so both end frames are shown twice: 3 frames give
        // 0, 1, 2, 2, 1, 0, 0, 1.
        if (m_Forward)
        {
            if (++m_Index >= count)
            {
                m_Forward = false;
                m_Index = count - 1;
            }
        }
        else if (--m_Index < 0)
        {
            m_Forward = true;
            m_Index = 0;
        }
        break;
    default:
        break; // another mode does not advance
    }
    ClampIndex();
    // With no frames the arithmetic above may have left -1, which ClampIndex has put right; there
    // is no frame number to look callbacks up by, so the image is just hidden.
    if (count == 0)
    {
        ShowFrame();
        return;
    }

    // Read once, so both maps are asked for the same frame even if the first callback changes the
    // list. The second map is searched after that callback has run, so an action it sets for this
    // frame starts at once.
    const int frame = GetFrameNumber();
    // Copies: a callback may replace itself or the other one.
    if (auto it = m_FrameCallbacks.find(frame); it != m_FrameCallbacks.end())
    {
        FrameCallback callback = it->second;
        callback();
    }
    if (auto it = m_ScriptCallbacks.find(frame); it != m_ScriptCallbacks.end())
    {
        std::shared_ptr<helpers::CBaseAction> action = it->second;
        action->Reset(); // started anew every time the frame comes round
        action->Start();
    }
    ClampIndex(); // a callback may have changed the frame list
    ShowFrame();
}

ReturnCodes CSpriteAnimationWidget::Update(float dt)
{
    const ReturnCodes result = CBaseWidget::Update(dt);
    if (IsDisabled() || !GetUpdatable() || m_Finished || m_Stopped)
        return result;
    // A sum that overflowed leaves infinity or NaN here; starting again from 0 lets the animation
    // recover.
    if (!std::isfinite(m_Time))
        m_Time = 0.0f;
    const float gathered = m_Speed * dt;
    // A speed of zero or below holds the animation; it does not play it backward.
    if (!std::isfinite(gathered) || gathered <= 0.0f)
        return result;
    m_Time += gathered;
    // The negated comparison also catches an interval that is NaN.
    if (!(m_Interval > 0.0f))
    {
        // Without a positive interval the catch-up never ends: one step per update instead.
        m_Time = 0.0f;
        Step();
        return result;
    }
    int steps = 0;
    // With an interval of 0.25 and 0.875 gathered, three steps run and 0.125 is kept. A time
    // exactly equal to the interval waits for the next update.
    while (m_Time > m_Interval)
    {
        m_Time -= m_Interval;
        // A callback in here may stop, retime or destroy the widget, so the state is read again
        // after the step.
        Step();
        // Once the run ends (or a callback stopped it) the rest of the time is used up, as the
        // further steps would only show the same frame again.
        if (m_Finished || m_Stopped || IsDestroyed() || ++steps >= kMaxStepsPerUpdate)
        {
            // Keeps less than one interval, so the next update does not replay the dropped steps.
            // If a callback set the interval to zero, this gives NaN, which the next update
            // resets.
            m_Time = std::fmod(m_Time, m_Interval);
            break;
        }
    }
    return result;
}

void CSpriteAnimationWidget::Preload()
{
    HoldFrames();
    if (m_Image)
        m_Image->SetWrapAddressing(true);
}

std::vector<std::string> CSpriteAnimationWidget::GetFramePaths() const
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < static_cast<size_t>(Count()); ++i)
        paths.push_back(GetFramePath(m_Frames[i]));
    return paths;
}

void CSpriteAnimationWidget::HoldFrames()
{
    // Has to come before m_PreloadCache changes, as the old resources go back to the cache they
    // were taken from. Frames set later are not held until this is called again.
    ReleasePreloaded();
    CResourceManager* cache = CWidgetServices::GetResources();
    m_PreloadCache = cache;
    if (cache != nullptr)
    {
        for (const std::string& path : GetFramePaths())
        {
            // A frame listed twice is fetched and stored twice, and so released twice, which keeps
            // the two calls paired.
            if (IResource* resource = cache->GetResource(path))
                m_Preloaded.push_back(resource);
        }
    }
}

void CSpriteAnimationWidget::ReleasePreloaded()
{
    if (m_PreloadCache != nullptr)
        for (IResource* resource : m_Preloaded)
            m_PreloadCache->ReleaseResource(resource);
    // Emptying the list makes a second call do nothing. The cache itself has to outlive the
    // widget.
    m_Preloaded.clear();
}

// Needs Init before it to show anything. A missing number reads as 0, and an interval of 0 means
// one frame per update. A frames_map takes precedence over frames_count and start_frame.
void CSpriteAnimationWidget::LoadFromXml(const pugi::xml_node& element)
{
    const std::string texture = element.attribute("texture").as_string();
    const int count = element.attribute("frames_count").as_int();
    const int start = element.attribute("start_frame").as_int();
    const float interval = element.attribute("interval").as_float();
    const pugi::xml_attribute type = element.attribute("animation_type");
    const int mode = type ? ParseAnimationType(type.as_string()) : AnimationType_ForwardOnce;

    if (const pugi::xml_attribute map = element.attribute("frames_map"))
    {
        std::vector<int> frames;
        for (const std::string& piece : TVZ::SplitString(map.as_string(), ','))
            frames.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
        InitAnimationFromMap(texture, frames, interval, mode);
    }
    else
    {
        InitAnimation(texture, count, interval, mode, start);
    }

    if (IsTrue(element.attribute("play_from_start")))
    {
        Play();
        // The index is set without showing it: the mode's first frame stays visible until the
        // first step, which goes on from here.
        if (IsTrue(element.attribute("random_start_frame")) && Count() > 0)
            m_Index = TVZ::Rand() % Count();
    }
    if (m_Image)
        m_Image->SetTag(GetTag());

    if (const pugi::xml_attribute uv = element.attribute("uv"))
    {
        const std::vector<std::string> pieces = TVZ::SplitString(uv.as_string(), ' ');
        float values[4] = {};
        // At least four numbers are needed and further ones are ignored. One unreadable number
        // leaves the custom UV as it was.
        bool valid = pieces.size() >= 4;
        for (size_t i = 0; valid && i < 4; ++i)
            valid = ReadFloat(pieces[i], values[i]);
        if (valid)
            SetCustomUV(values[0], values[1], values[2], values[3]);
    }
    // Comes last because it holds the frames of the list filled above. The presence of the
    // attribute decides, not its value.
    if (element.attribute("repeated"))
        Preload();
}
} // namespace TVZ::tarvel::ui
