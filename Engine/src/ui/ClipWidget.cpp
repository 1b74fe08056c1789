/*
 * Builds a tree of picture parts from a clip's XML and poses it over time. LoadFromXML replaces
 * the tree: BuildPart recurses through nested movingPart elements and ReadKeyframe fills each
 * part's track. Update turns frame time into fixed steps, StepTime moves m_CurrentTime by the play
 * mode, and ApplyTime passes the resulting fraction down through ApplyPose to the living parts.
 * Time and mode belong to the root; BuildPart leaves m_Loaded false in the parts, so their own
 * Update does not step them. A load leaves the clip stopped, so Play has to follow it.
 */
#include "ui/ClipWidget.h"

#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"
#include "helpers/BaseAction.h"
#include "helpers/Easing.h"
#include "ui/AdoptedAction.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
constexpr float kRadiansToDegrees = 180.0f / 3.1415927f;
// Nested parts deeper than this are not built.
constexpr int kMaxDepth = 32;
// Steps one update may catch up at most; the rest of a huge time is dropped.
constexpr int kMaxStepsPerUpdate = 1024;

// The negated comparison sends NaN to 0 together with the negatives, because converting an
// out-of-range float to an integer is undefined. Fractions are cut off: 127.5 gives 127.
uint8_t ToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint8_t>(value);
}

float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

pugi::xml_node FirstElement(const pugi::xml_node& node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return pugi::xml_node();
}

// Of several elements with the same id the first wins. No match gives an empty node, which
// LoadFromXML reports as an error.
pugi::xml_node FindAnimation(const pugi::xml_node& root, const std::string& name)
{
    if (name.empty())
        return FirstElement(root);
    for (const pugi::xml_node& child : root.children())
        if (child.type() == pugi::node_element && name == child.attribute("id").as_string())
            return child;
    return pugi::xml_node();
}
} // namespace

CClipWidget::~CClipWidget() = default;

void CClipWidget::Init()
{
    m_Loaded = false;
    m_TimeGathered = 0.0f;
    m_HasEndCallback = false;
    m_Picture.Reset(nullptr);
    m_Speed = 1.0f;
    // A pose colours the part itself; cascading carries that colour on to the picture child.
    SetCascadeColorChange(true);
    m_EndAction.reset();
    SetUpdatable(true);
}

void CClipWidget::SetEndCallback(std::function<void()> callback)
{
    m_EndCallback = std::move(callback);
    m_HasEndCallback = static_cast<bool>(m_EndCallback);
}

// LoadFromXML puts the mode back to AnimationType_ForwardLoop, so call this after a load. The end
// action survives a load.
void CClipWidget::SetAnimationType(int mode, helpers::CBaseAction* action)
{
    m_PlayMode = mode;
    m_EndAction = AdoptAction(action);
}

// The life token is checked before the raw pointer is handed out. The result is a fresh list, so
// RemoveParts can destroy parts while walking it.
std::vector<CClipWidget*> CClipWidget::GetParts() const
{
    std::vector<CClipWidget*> parts;
    for (const SPart& part : m_Parts)
        if (!part.alive.expired())
            parts.push_back(part.widget);
    return parts;
}

CClipWidget* CClipWidget::FindPart(const std::string& name) const
{
    for (CClipWidget* part : GetParts())
    {
        if (part->GetName() == name)
            return part;
        if (CClipWidget* inner = part->FindPart(name))
            return inner;
    }
    return nullptr;
}

void CClipWidget::RemoveParts()
{
    for (CClipWidget* part : GetParts())
    {
        RemoveChild(part);
        part->Destroy();
    }
    m_Parts.clear();
}

void CClipWidget::LoadFromXML(const std::string& path, const std::string& animation)
{
    // Playback state is reset before anything can fail, so a bad path leaves a stopped clip of
    // zero duration, which Update does not step.
    RemoveParts();
    m_Loaded = true;
    m_CurrentTime = 0.0f;
    m_Step = kStep;
    m_TimeGathered = 0.0f;
    m_Stopped = true;
    m_Forward = true;
    m_Duration = 0.0f;
    m_PlayMode = AnimationType_ForwardLoop;
    m_Depth = 0;

    CResourceManager* cache = CWidgetServices::GetResources();
    CXMLResource* resource = cache != nullptr ? cache->GetXMLResource(path) : nullptr;
    const pugi::xml_document* document = resource != nullptr ? resource->GetDocument() : nullptr;
    const pugi::xml_node root = document != nullptr ? document->document_element() : pugi::xml_node();
    if (!root)
    {
        TVZ::PrintError("Cannot load clip: %s", path.c_str());
    }
    else if (const pugi::xml_node anim = FindAnimation(root, animation))
    {
        m_Duration = Finite(anim.attribute("time").as_float(), 0.0f);
        for (const pugi::xml_node& part : anim.children())
            if (part.type() == pugi::node_element)
                BuildPart(part);
    }
    else
    {
        TVZ::PrintError("Clip %s has no animation \"%s\"", path.c_str(), animation.c_str());
    }
    ApplyTime(0.0f);
    // The keyframes are numbers copied out of the document, so the resource can be given back as
    // soon as the parts are built.
    if (resource != nullptr)
        cache->ReleaseResource(resource);
}

void CClipWidget::BuildPart(const pugi::xml_node& element)
{
    // The root has depth 0 and its parts depth 1, so a part at depth 32 builds none inside itself.
    // This bounds the recursion a file can cause.
    if (m_Depth + 1 > kMaxDepth)
    {
        TVZ::PrintError("Clip parts nested deeper than %d are skipped", kMaxDepth);
        return;
    }
    CClipWidget* part = Create<CClipWidget>();
    part->SetChildListFrozen(true);
    part->m_Depth = m_Depth + 1;
    if (part->m_Depth >= 2)
        part->SetAnchor(HS_UL);

    CImageWidget* picture = Create<CImageWidget>();
    picture->SetChildListFrozen(true);
    picture->SetTag(kPictureTag);
    picture->SetTexture(TVZ::ReplaceString(element.attribute("texture").as_string(), "\\", "/", true));
    picture->SetGeometryLocked(true);
    part->AddChild(picture);
    part->m_Picture.Reset(picture);

    part->SetName(element.attribute("name").as_string());
    part->SetSize(picture->GetSize());
    // Anything but "line", a missing attribute included, gives the sine easing.
    part->m_Easing = std::string(element.attribute("moving_type").as_string()) == "line" ? helpers::EaseLinear
                                                                                         : helpers::EaseSineInOut;
    AddChild(part);
    m_Parts.push_back({part, part->GetLifeToken()});
    part->SetLayer(element.attribute("order").as_int());

    // The pivot stands on the part element and is copied into each of its keyframes.
    const TVZ::Vector pivot(Finite(element.attribute("centerX").as_float(), 0.0f),
                            Finite(element.attribute("centerY").as_float(), 0.0f));
    for (const pugi::xml_node& child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // An element with any other name is read as a keyframe. Keys are kept in file order
        // without sorting, and ApplyPose expects their times to ascend.
        if (std::string(child.name()) == "movingPart")
            part->BuildPart(child);
        else
            part->ReadKeyframe(child, pivot);
    }
}

void CClipWidget::ReadKeyframe(const pugi::xml_node& element, const TVZ::Vector& pivot)
{
    SKeyframe key;
    key.pivot = pivot;
    key.time = Finite(element.attribute("time").as_float(), 0.0f);
    key.position = TVZ::Vector(Finite(element.attribute("x").as_float(), 0.0f),
                               Finite(element.attribute("y").as_float(), 0.0f));
    key.scale = TVZ::Vector(Finite(element.attribute("scaleX").as_float(1.0f), 1.0f),
                            Finite(element.attribute("scaleY").as_float(1.0f), 1.0f));
    // The file gives radians: 1.5707963 becomes 90 degrees.
    key.angle = Finite(element.attribute("angle").as_float(), 0.0f) * kRadiansToDegrees;
    // The file gives alpha from 0 to 1, so 0.5 becomes 127.5. A key without alpha is fully
    // transparent.
    key.alpha = Finite(element.attribute("alpha").as_float(), 0.0f) * 255.0f;
    // "r" decides for all three channels, which are not scaled as alpha is. Without it the key
    // stays white; with it, a missing "g" or "b" counts as 0.
    if (element.attribute("r"))
    {
        key.red = Finite(element.attribute("r").as_float(), 0.0f);
        key.green = Finite(element.attribute("g").as_float(), 0.0f);
        key.blue = Finite(element.attribute("b").as_float(), 0.0f);
    }
    m_Keyframes.push_back(key);
}

void CClipWidget::ApplyTime(float fraction)
{
    ApplyPose(fraction);
    if (m_Depth == 0)
        UpdatePlacement(); // the poses were set with the layout locked
}

void CClipWidget::ApplyPose(float fraction)
{
    if (!std::isfinite(fraction))
        fraction = 0.0f;
    m_CurrentTime = m_Duration * fraction;

    if (!m_Keyframes.empty())
    {
        // With keys at 0, 0.5 and 1, a fraction of 0.25 lies between the first two. At exactly
        // 0.5, next is the middle key and prev still the first, which gives the end of that
        // stretch. Before the first key or past the last, the fallbacks make prev and next the
        // same key, and its pose is held.
        const SKeyframe* prev = nullptr;
        const SKeyframe* next = nullptr;
        for (const SKeyframe& key : m_Keyframes)
            if (key.time < fraction)
                prev = &key;
        for (const SKeyframe& key : m_Keyframes)
            if (key.time >= fraction)
            {
                next = &key;
                break;
            }
        if (prev == nullptr)
            prev = &m_Keyframes.front();
        if (next == nullptr)
            next = &m_Keyframes.back();

        // The former lock values are put back afterwards, so a lock set by the caller outlasts the
        // pose.
        const bool layoutLocked = IsLayoutLocked();
        const bool geometryLocked = IsGeometryLocked();
        SetLayoutLocked(true);
        SetGeometryLocked(true);
        if (prev == next)
        {
            SetPose(*prev);
        }
        else
        {
            // Two different keys satisfy prev->time < fraction <= next->time, so d is above zero
            // and e never exceeds it. For keys at 0.2 and 0.6 with x of 10 and 30, a fraction of
            // 0.4 gives e = 0.2 and d = 0.4, which linear easing turns into 20.
            const float d = next->time - prev->time;
            const float e = fraction - prev->time;
            const Easing ease = m_Easing != nullptr ? m_Easing : helpers::EaseLinear;
            auto between = [&](float a, float b) { return ease(e, a, b - a, d); };
            // The pivot is taken from prev unblended; it is the same in all keys of a part.
            SKeyframe pose = *prev;
            pose.position = TVZ::Vector(between(prev->position.x, next->position.x),
                                        between(prev->position.y, next->position.y));
            pose.scale = TVZ::Vector(between(prev->scale.x, next->scale.x), between(prev->scale.y, next->scale.y));
            pose.angle = between(prev->angle, next->angle);
            pose.alpha = between(prev->alpha, next->alpha);
            pose.red = between(prev->red, next->red);
            pose.green = between(prev->green, next->green);
            pose.blue = between(prev->blue, next->blue);
            SetPose(pose);
        }
        SetLayoutLocked(layoutLocked);
        SetGeometryLocked(geometryLocked);
    }

    // Calls ApplyPose and not ApplyTime, so that the root updates the placement once for the whole
    // tree.
    for (const SPart& part : m_Parts)
        if (!part.alive.expired())
            part.widget->ApplyPose(fraction);
}

void CClipWidget::SetPose(const SKeyframe& pose)
{
    SetPosition(pose.position);
    SetScale(TVZ::Vector(pose.scale.x, pose.scale.y, 1.0f));
    SetHotSpot(HS_CUSTOM, pose.pivot);
    SetRotation(pose.angle);
    SetColor(TVZ::Color(ToByte(pose.alpha), ToByte(pose.red), ToByte(pose.green), ToByte(pose.blue)), true);
}

void CClipWidget::RestoreColor()
{
    SetColor(GetColor(), false);
}

bool CClipWidget::StepTime()
{
    switch (m_PlayMode)
    {
    case AnimationType_ForwardOnce:
        m_CurrentTime += m_Step;
        if (m_CurrentTime >= m_Duration)
        {
            // Stop poses the clip itself and may run a callback, so the modes that end return
            // without reaching the shared ApplyTime below.
            Stop();
            return false;
        }
        break;
    case AnimationType_ForwardLoop:
        m_CurrentTime += m_Step;
        // What overshoots the end is dropped: the loop goes on from exactly 0.
        if (m_CurrentTime >= m_Duration)
            m_CurrentTime = 0.0f;
        break;
    case AnimationType_BackwardOnce:
        m_CurrentTime -= m_Step;
        if (m_CurrentTime <= 0.0f)
        {
            m_CurrentTime = 0.0f;
            Stop();
            return false;
        }
        break;
    case AnimationType_BackwardLoop:
        m_CurrentTime -= m_Step;
        if (m_CurrentTime < 0.0f)
            m_CurrentTime = m_Duration;
        break;
    case AnimationType_PingPong:
        if (m_Forward)
        {
            m_CurrentTime += m_Step;
            // The time is clamped before turning, so the end pose is shown for a step. This mode
            // does not stop by itself.
            if (m_CurrentTime >= m_Duration)
            {
                m_CurrentTime = m_Duration;
                m_Forward = false;
            }
        }
        else
        {
            m_CurrentTime -= m_Step;
            if (m_CurrentTime < 0.0f)
            {
                m_CurrentTime = 0.0f;
                m_Forward = true;
            }
        }
        break;
    default:
        break;
    }
    // Update checks that m_Duration is above zero before it steps, which this division relies on.
    ApplyTime(m_CurrentTime / m_Duration);
    RestoreColor();
    return true;
}

ReturnCodes CClipWidget::Update(float dt)
{
    const ReturnCodes result = CBaseWidget::Update(dt);
    if (!(m_Duration > 0.0f) || !m_Loaded || m_Stopped)
        return result;
    const float gathered = m_Speed * dt;
    // A zero or negative speed holds the clip still; playing backward is chosen by the mode, not
    // by the sign of the speed.
    if (!std::isfinite(gathered) || gathered <= 0.0f)
        return result;
    m_TimeGathered += gathered;
    int steps = 0;
    // The remainder is carried over. At speed 1, a dt of 0.05 makes one step of 1/30 and leaves
    // about 0.0167 for the next update.
    while (m_TimeGathered > m_Step)
    {
        m_TimeGathered -= m_Step;
        // The end callback may restart or destroy the clip during the step, so the loop ends as
        // soon as a stop is reported, even if the clip is playing again.
        if (!StepTime() || m_Stopped || IsDestroyed())
            break;
        // 1024 steps are about 34 seconds of clip time. Past that just the part below one step is
        // kept, so a long stall is not worked off over the following updates.
        if (++steps >= kMaxStepsPerUpdate)
        {
            m_TimeGathered = std::fmod(m_TimeGathered, m_Step);
            break;
        }
    }
    return result;
}

void CClipWidget::Play(bool fromStart)
{
    m_Stopped = false;
    if (!fromStart)
        return;
    // Backward modes count down, so their start is the last pose.
    if (m_PlayMode == AnimationType_BackwardOnce || m_PlayMode == AnimationType_BackwardLoop)
        ApplyTime(1.0f);
    else
        ApplyTime(0.0f);
}

void CClipWidget::Stop()
{
    // Set before the callback runs, so a Play called from the callback stays in force.
    m_Stopped = true;
    // A fraction is stored here, which ApplyTime below turns into time: 1 with a duration of 2.5
    // becomes 2.5.
    m_CurrentTime =
        (m_PlayMode == AnimationType_ForwardOnce || m_PlayMode == AnimationType_BackwardLoop) ? 1.0f : 0.0f;
    if (m_HasEndCallback)
    {
        std::function<void()> callback = m_EndCallback; // it may replace itself
        if (callback)
            callback();
    }
    // The local pointer keeps the action alive should starting it replace m_EndAction.
    if (std::shared_ptr<helpers::CBaseAction> action = m_EndAction)
    {
        action->Reset(); // started anew at every stop
        action->Start();
    }
    ApplyTime(m_CurrentTime);
}

void CClipWidget::LoadFromXml(const pugi::xml_node& element)
{
    const std::string path = element.attribute("path").as_string();
    if (!path.empty())
        LoadFromXML(path, element.attribute("animation").as_string());
    // Order matters: LoadFromXML resets the mode, so it is read after the load, and Play comes
    // last because its first pose depends on the mode.
    const int mode = ParseAnimationType(element.attribute("anim_type").as_string());
    m_PlayMode = mode == AnimationType_Unknown ? AnimationType_ForwardLoop : mode;
    if (element.attribute("play_from_start").as_bool(false))
        Play(true);
}
} // namespace TVZ::tarvel::ui
