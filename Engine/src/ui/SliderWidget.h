#pragma once

#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
// What a slider's change handler is told.
enum CSliderWidget_EventType
{
    SLIDER_VALUE_CHANGED = 0, // the value changed
    SLIDER_RELEASED = 1       // the pointer was released
};

// A value between 0 and 1 shown as a fill picture cropped over a base picture, optionally with a
// knob that the player drags; also a list's scroll bar (SetThumbSize).
class CSliderWidget : public CBaseWidget
{
public:
    using ChangeHandler = std::function<void(CSliderWidget*, CSliderWidget_EventType, float)>;

    CSliderWidget() = default;
    ~CSliderWidget() override;

    void Init() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    ReturnCodes OnMouseMove(const TVZ::Vector& position) override;
    ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;

    // The base and fill pictures and, when the folder is not empty, a knob of that folder's
    // state pictures riding on the fill's right edge; the slider takes the fill's size.
    void SetTextures(const std::string& base, const std::string& fill, const std::string& button);
    // Stores the value kept within 0 to 1, crops the fill to it and, with notify, tells the handler.
    void SetPercent(float value, bool notify);
    float GetPercent() const { return m_Value; }
    // Turns the knob into a scroll-bar thumb of this fraction of the slider's width.
    void SetThumbSize(float fraction);

    void SetChangeHandler(ChangeHandler handler) { m_ChangeHandler = std::move(handler); }
    const ChangeHandler& GetChangeHandler() const { return m_ChangeHandler; }
    // When false SetPercent moves the knob itself (a scroll bar's thumb).
    void SetButtonFixed(bool fixed) { m_ButtonFixed = fixed; }
    bool IsButtonFixed() const { return m_ButtonFixed; }
    bool IsDragging() const { return m_Dragging; }

    CImageWidget* GetBase() const { return m_Base.Get(); }
    CImageWidget* GetFill() const { return m_Fill.Get(); }
    CButtonWidget* GetButton() const { return m_Button.Get(); }

private:
    // The value under a design point: its slider-local x over the width, kept within 0 to 1.
    float ValueAt(const TVZ::Vector& position);
    void Notify(CSliderWidget_EventType type);

    COwnedChild<CImageWidget> m_Base;
    COwnedChild<CImageWidget> m_Fill;
    COwnedChild<CButtonWidget> m_Button;
    bool m_Dragging = false;
    ChangeHandler m_ChangeHandler;
    float m_Value = 0.0f;
    bool m_ButtonFixed = true;
};
} // namespace TVZ::tarvel::ui
