/*
 * Scrolls a content widget inside a clipped rectangle. Items are placed end to end in m_Content,
 * and scrolling moves that widget along one axis between list length minus content length and 0.
 * Drag, wheel, slider and glide all go through ScrollTo, which limits the position and passes it
 * to the slider without a notification. Draw pushes a clip on a stack shared by the lists, and
 * EndClip, reached from DrawDebug or DrawChildren, must pop it before anything outside the list is
 * drawn.
 */
#include "ui/ListViewWidget.h"

#include "core/GameApplication.h"
#include "core/TextureResource.h"
#include "core/Transform.h"
#include "render/QuadMesh.h"
#include "render/Render.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TVZ::tarvel::ui
{
namespace
{
// An axis-aligned rectangle of design space.
struct SClipRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The clips of the lists being drawn, innermost last. Below them lies the clip of the view that
// the application's draw step writes.
std::vector<SClipRect>& ClipStack()
{
    static auto* stack = new std::vector<SClipRect>();
    return *stack;
}

// The origin of design space is the middle of the screen, so a width of 1000 spans -500 to 500.
SClipRect ViewRect()
{
    const TVZ::Vector screen = GetWidgetScreenSize();
    return {-screen.x * 0.5f, -screen.y * 0.5f, screen.x * 0.5f, screen.y * 0.5f};
}

SClipRect Intersect(const SClipRect& a, const SClipRect& b)
{
    SClipRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Rectangles that do not overlap would come out inverted: 0..10 with 20..30 gives left 20 and
    // right 10. Right is raised to 20, which makes an empty clip.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// Makes a rectangle the clip of what follows.
void WriteClip(TVZ::CRender& render, const SClipRect& rect)
{
    static TVZ::CQuadMesh* quad = new TVZ::CQuadMesh();
    TVZ::STransform transform;
    transform.position = TVZ::Vector((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    render.BeginClipMask();
    TVZ::CTextureResource* placeholder = TVZ::CTextureResource::GetDefault();
    quad->Draw(render, placeholder != nullptr ? placeholder->GetTexture() : nullptr, transform,
               rect.right - rect.left, rect.bottom - rect.top);
    render.ApplyClipMask();
}
} // namespace

CListViewWidget::~CListViewWidget() = default;

void CListViewWidget::Init()
{
    m_ItemsDistance = 10.0f;
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
        return OnEvent(type, data);
    });
    m_Content.Reset(Create<CBaseWidget>());
    m_Content->SetAnchor(HS_UL);
    m_Content->SetHotSpot(HS_UL);
    m_Content->SetCatchTouch(true);
    AddChild(m_Content.Get());
    m_Vertical = 1;
    m_Dragging = false;
    m_Slider = nullptr;
    m_InertiaSpeed = 0.0f;
    m_InertionPower = 0.5f;
    m_InertionStopage = 100.0f;
}

void CListViewWidget::LoadFromXml(const pugi::xml_node& element)
{
    if (const pugi::xml_attribute a = element.attribute("inertion_stopage"))
        m_InertionStopage = a.as_float();
    if (const pugi::xml_attribute a = element.attribute("inertion_power"))
        m_InertionPower = a.as_float();
    if (const pugi::xml_attribute a = element.attribute("items_distance"))
        m_ItemsDistance = a.as_float();
    // Unlike the values above, the direction is assigned even when its attribute is missing;
    // anything but exactly "horizontal" gives vertical.
    m_Vertical = std::string(element.attribute("direction").as_string()) == "horizontal" ? 0 : 1;
}

// Without an application both ends of a drag read 0, so the elapsed time is 0 and a release throws
// nothing.
double CListViewWidget::Now() const
{
    if (g_Application != nullptr && g_Application->GetTimeManager() != nullptr)
        return g_Application->GetTimeManager()->GetCurrentTime() / 1000.0;
    return 0.0;
}

CSliderWidget* CListViewWidget::GetSlider() const
{
    // m_Slider is a plain pointer and the token tells whether the slider still exists, so read it
    // through this method and not directly.
    return m_SliderAlive.expired() ? nullptr : m_Slider;
}

float CListViewWidget::ContentLength() const
{
    return m_Content ? Along(m_Content->GetSize()) : 0.0f;
}

float CListViewWidget::GetScrollPosition() const
{
    return m_Content ? Along(m_Content->GetPosition()) : 0.0f;
}

void CListViewWidget::AddItem(CBaseWidget* item)
{
    if (!m_Content)
        return;
    if (item == nullptr || item->GetParent() != nullptr)
    {
        m_Content->AddChild(item); // prints why it cannot be added
        return;
    }
    item->SetAnchor(HS_UL);
    item->SetHotSpot(HS_UL);

    // The item's extent is the bounding box of its corners, so a turned item takes the room it
    // really covers.
    const CBaseWidget::Corners& corners = item->GetCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const TVZ::Vector& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    TVZ::Vector size = m_Content->GetSize();
    // The content size doubles as the place of the next item. With a distance of 10 and items 50
    // high, the first goes to 0 and the size becomes 60, the second goes to 60 and it becomes 120.
    // A gap therefore follows the last item too.
    if (m_Vertical)
    {
        item->SetPositionY(size.y);
        size.y += (maxY - minY) + m_ItemsDistance;
    }
    else
    {
        item->SetPositionX(size.x);
        size.x += (maxX - minX) + m_ItemsDistance;
    }
    m_Content->SetSize(size);
    m_Content->AddChild(item);
    if (GetSlider() != nullptr)
        ResizeThumb();
}

void CListViewWidget::SetSlider(CSliderWidget* slider)
{
    m_Slider = slider;
    m_SliderAlive = slider != nullptr ? slider->GetLifeToken() : std::weak_ptr<const void>();
    if (slider == nullptr)
        return;
    // The slider can outlive the list, so its handler checks the list's token before it touches
    // this.
    std::weak_ptr<const void> alive = GetLifeToken();
    slider->SetChangeHandler([this, alive](CSliderWidget*, CSliderWidget_EventType type, float value) {
        if (!alive.expired())
            OnSliderChanged(type, value);
    });
    slider->SetButtonFixed(false);
    ResizeThumb();
}

void CListViewWidget::ResizeThumb()
{
    CSliderWidget* slider = GetSlider();
    if (slider == nullptr)
        return;
    const float content = ContentLength();
    // The share of the content that fits: list 200 and content 800 give 0.25. Empty content, or
    // content shorter than the list, gives a full-length thumb.
    const float fraction = content > 0.0f ? std::min(1.0f, ListLength() / content) : 1.0f;
    slider->SetThumbSize(std::isfinite(fraction) ? fraction : 1.0f);
}

void CListViewWidget::OnSliderChanged(CSliderWidget_EventType type, float value)
{
    if (type != SLIDER_VALUE_CHANGED)
        return;
    // Maps the slider's 0..1 onto 0 down to list minus content: with 200 and 800, a value of 0.5
    // gives -300. ScrollTo updates the slider with notify off, so this handler is not entered
    // again.
    ScrollTo((ListLength() - ContentLength()) * value);
    m_InertiaSpeed = 0.0f;
}

void CListViewWidget::ScrollTo(float position)
{
    if (!std::isfinite(position))
        return;
    const float list = ListLength();
    const float content = ContentLength();
    // Content shorter than the list does not scroll. The check also keeps low at or below 0, as
    // std::clamp requires a lower bound that does not exceed the upper one.
    if (!m_Content || list > content)
        return;
    const float low = list - content;
    position = std::clamp(position, low, 0.0f);
    if (m_Vertical)
        m_Content->SetPositionY(position);
    else
        m_Content->SetPositionX(position);
    // Equal lengths make low 0, where the division would be 0 / 0.
    if (CSliderWidget* slider = GetSlider())
        slider->SetPercent(low == 0.0f ? 0.0f : std::fabs(position) / std::fabs(low), false);
}

void CListViewWidget::RemoveAllItems()
{
    if (!m_Content)
        return;
    m_Content->SetSize(TVZ::Vector(0.0f, 0.0f, 0.0f));
    m_Content->RemoveAllChildren();
    m_Content->SetPosition(TVZ::Vector(0.0f, 0.0f, 0.0f));
}

void CListViewWidget::ScrollBy(float delta)
{
    ScrollTo(GetScrollPosition() + delta);
}

void CListViewWidget::ScrollToStart()
{
    m_InertiaSpeed = 0.0f;
    RemoveAllItems();
    if (CSliderWidget* slider = GetSlider())
        slider->SetPercent(0.0f, false);
}

ReturnCodes CListViewWidget::OnMouseWheel(int wheel)
{
    const ReturnCodes walk = CBaseWidget::OnMouseWheel(wheel);
    if (!GetCatchTouch() || g_Application == nullptr)
        return walk;
    if (!HitTest(g_Application->m_InputState.m_MousePosition))
        return walk;
    m_InertiaSpeed = 0.0f;
    // A positive wheel moves the content towards its start. For a list of 400, a wheel of -1
    // shifts it by -100.
    ScrollTo(GetScrollPosition() + ListLength() * 0.25f * static_cast<float>(wheel));
    return RC_CONSUMED;
}

ReturnCodes CListViewWidget::OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data)
{
    switch (type)
    {
    case BW_MOUSE_DOWN:
        m_Dragging = true;
        m_DragStartPoint = WorldToLocal(data.position);
        m_ContentStart = m_Content ? m_Content->GetPosition() : TVZ::Vector();
        m_DragStartTime = Now();
        return RC_CONSUMED;
    case BW_MOVE_INSIDE:
    case BW_MOVE_OUTSIDE:
        // Computed from the press point each time and not summed per move, so a drag that went
        // past an end stays in step with the pointer when it returns.
        if (m_Dragging)
            ScrollTo(Along(m_ContentStart) + Along(WorldToLocal(data.position) - m_DragStartPoint));
        return type == BW_MOVE_INSIDE ? RC_CONSUMED : RC_CONTINUE;
    case BW_MOUSE_UP:
    case BW_UP_OUTSIDE:
        if (m_Dragging)
        {
            // A release elsewhere after no drag of this list throws nothing.
            m_Dragging = false;
            const float offset = Along(WorldToLocal(data.position) - m_DragStartPoint);
            const double elapsed = Now() - m_DragStartTime;
            // The average speed of the whole drag, not of its last part: 300 units in 0.5 s with a
            // power of 0.5 give 600 * 0.5 * 0.05 = 15.
            const float speed =
                elapsed > 0.0 ? static_cast<float>(offset / elapsed) * m_InertionPower * 0.05f : 0.0f;
            m_InertiaSpeed = std::isfinite(speed) ? speed : 0.0f;
        }
        return RC_CONTINUE;
    default:
        return RC_CONTINUE;
    }
}

ReturnCodes CListViewWidget::Update(float dt)
{
    const ReturnCodes result = CBaseWidget::Update(dt);
    if (m_InertiaSpeed == 0.0f)
        return result;
    if (!std::isfinite(m_InertiaSpeed) || !std::isfinite(dt))
    {
        m_InertiaSpeed = 0.0f;
        return result;
    }
    // Braking comes before the move: speed 15, stopage 100 and dt 0.05 give a brake of 5, a speed
    // of 10 and a step of 0.5. A speed within the brake becomes 0, since subtracting would reverse
    // the glide.
    const float brake = m_InertionStopage * dt;
    if (std::fabs(m_InertiaSpeed) <= brake)
        m_InertiaSpeed = 0.0f;
    else
        m_InertiaSpeed -= m_InertiaSpeed > 0.0f ? brake : -brake;
    if (!std::isfinite(m_InertiaSpeed))
        m_InertiaSpeed = 0.0f;
    ScrollTo(GetScrollPosition() + dt * m_InertiaSpeed);
    return result;
}

ReturnCodes CListViewWidget::Draw()
{
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (render == nullptr)
        return RC_CONTINUE;
    const CBaseWidget::Corners& corners = GetCorners();
    const TVZ::Vector scale = GetWorldTransform().scale;
    const float halfWidth = std::fabs(GetSize().x * scale.x) * 0.5f;
    const float halfHeight = std::fabs(GetSize().y * scale.y) * 0.5f;
    // The centre of the rectangle, whatever the hot spot; rotation is not applied.
    const float cx = (corners[0].x + corners[2].x) * 0.5f;
    const float cy = (corners[0].y + corners[2].y) * 0.5f;
    const SClipRect mine{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};

    std::vector<SClipRect>& stack = ClipStack();
    // Intersecting with the enclosing clip keeps a nested list inside its outer one: 0..100 around
    // 50..200 leaves 50..100.
    const SClipRect clip = Intersect(mine, stack.empty() ? ViewRect() : stack.back());
    stack.push_back(clip);
    m_ClipOpen = true;
    WriteClip(*render, clip);
    return RC_CONTINUE;
}

void CListViewWidget::EndClip()
{
    // DrawDebug and DrawChildren can both get here for the same Draw; the flag lets just the first
    // call pop the entry.
    if (!m_ClipOpen)
        return;
    m_ClipOpen = false;
    // Popped before the renderer is looked up, so the shared stack stays balanced even when there
    // is none.
    std::vector<SClipRect>& stack = ClipStack();
    if (!stack.empty())
        stack.pop_back();
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (render == nullptr)
        return;
    render->EndClipMask();
    // The clip around the list (another list's, or the view's) holds again for what follows.
    WriteClip(*render, stack.empty() ? ViewRect() : stack.back());
}

ReturnCodes CListViewWidget::DrawDebug()
{
    EndClip();
    return RC_CONTINUE;
}

ReturnCodes CListViewWidget::DrawChildren()
{
    const ReturnCodes result = CBaseWidget::DrawChildren();
    EndClip();
    return result;
}
} // namespace TVZ::tarvel::ui
