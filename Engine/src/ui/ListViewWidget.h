#pragma once

#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"
#include "ui/SliderWidget.h"

#include <memory>

namespace TVZ::tarvel::ui
{
// A scrolling list: items stacked along one direction in a content container that the player
// drags, throws or scrolls with the wheel; drawn clipped to the list's rectangle, optionally with
// a slider as its scroll bar.
class CListViewWidget : public CBaseWidget
{
public:
    CListViewWidget() = default;
    ~CListViewWidget() override;

    void Init() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    // Scrolls a quarter of the list's length per notch while the pointer is over the list.
    ReturnCodes OnMouseWheel(int wheel) override;
    // Lets a thrown list glide to a stop.
    ReturnCodes Update(float dt) override;
    // Begins the clip of the list's rectangle; the children are drawn clipped.
    ReturnCodes Draw() override;
    // Ends the clip and puts back the one around the list.
    ReturnCodes DrawDebug() override;
    // Also ends the clip when a child stopped the walk before DrawDebug.
    ReturnCodes DrawChildren() override;

    virtual float GetItemsDistance() const { return m_ItemsDistance; }
    virtual void SetItemsDistance(float distance) { m_ItemsDistance = distance; }
    virtual float GetInertionPower() const { return m_InertionPower; }
    virtual void SetInertionPower(float power) { m_InertionPower = power; }
    virtual float GetInertionStopage() const { return m_InertionStopage; }
    virtual void SetInertionStopage(float stopage) { m_InertionStopage = stopage; }
    virtual int IsVertical() const { return m_Vertical; }
    virtual void SetVertical(int vertical) { m_Vertical = vertical; }

    // Appends an item after the last one (with the items distance between them).
    void AddItem(CBaseWidget* item);
    // Makes the slider the list's scroll bar.
    void SetSlider(CSliderWidget* slider);
    // Moves the content to a position along the direction, kept within [list - content, 0].
    void ScrollTo(float position);
    // Destroys every item and scrolls back to the start.
    void RemoveAllItems();
    // Moves the content by delta along the direction, kept within the first and last item.
    void ScrollBy(float delta);
    // Destroys every item, stops a glide and puts the content and the slider back at the start.
    void ScrollToStart();

    CBaseWidget* GetContent() const { return m_Content.Get(); }
    CSliderWidget* GetSlider() const;
    float GetInertiaSpeed() const { return m_InertiaSpeed; }
    bool IsDragging() const { return m_Dragging; }
    // The content's position along the direction.
    float GetScrollPosition() const;

private:
    ReturnCodes OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data);
    void OnSliderChanged(CSliderWidget_EventType type, float value);
    float Along(const TVZ::Vector& v) const { return m_Vertical ? v.y : v.x; }
    float ListLength() const { return Along(GetSize()); }
    float ContentLength() const;
    void ResizeThumb();
    // The application's clock in seconds.
    double Now() const;
    void EndClip();

    COwnedChild<CBaseWidget> m_Content;
    bool m_Dragging = false;
    TVZ::Vector m_DragStartPoint;
    TVZ::Vector m_ContentStart;
    double m_DragStartTime = 0.0; // seconds
    float m_InertiaSpeed = 0.0f;
    float m_ItemsDistance = 10.0f;
    float m_InertionPower = 0.5f;
    float m_InertionStopage = 100.0f;
    int m_Vertical = 1;
    CSliderWidget* m_Slider = nullptr;
    std::weak_ptr<const void> m_SliderAlive;
    bool m_ClipOpen = false;
};
} // namespace TVZ::tarvel::ui
