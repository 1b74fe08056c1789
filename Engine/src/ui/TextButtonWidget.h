#pragma once

#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
class CTextWidget;

// What a text button's click handler is told.
enum CTextButtonWidget_EventType
{
    TextButtonEvent_Clicked = 0
};

// A button drawn as text: four state texts of one text key and font in four colours, underlined
// while the pointer is over it or presses it. Posts dispatcher event 0 after every click.
class CTextButtonWidget : public CBaseWidget
{
public:
    using ClickHandler = std::function<void(CTextButtonWidget*, CTextButtonWidget_EventType)>;

    enum State
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_CLICKED = 2,
        STATE_DISABLED = 3,
        STATE_COUNT = 4
    };

    CTextButtonWidget() = default;
    ~CTextButtonWidget() override;

    void Init() override;
    // "sound", "line_y", "color_normal", "color_over", "color_clicked", "color_disabled",
    // "text" (a text key), "font".
    void LoadFromXml(const pugi::xml_node& element) override;
    void OnDisabledChanged() override;
    // The underline, while a state other than normal shows.
    ReturnCodes Draw() override;

    virtual const std::string& GetSound() const { return m_Sound; }
    virtual void SetSound(const std::string& sound) { m_Sound = sound; }
    virtual float GetLineY() const { return m_LineY; }
    virtual void SetLineY(float lineY) { m_LineY = lineY; }
    virtual bool IsUnderlined() const { return m_Underlined; }
    virtual void SetUnderlined(bool underlined) { m_Underlined = underlined; }

    // Gives all four state texts the font and the text.
    void SetFontAndText(const std::string& fontName, const std::wstring& text);

    CTextWidget* GetStateText(int state) const;
    int GetState() const { return m_State; }
    CTextWidget* GetCurrent() const { return GetStateText(m_State); }

    ClickHandler m_ClickHandler;

private:
    ReturnCodes OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data);
    void Show(int state);
    bool IsShowing(int state) const { return m_State == state; }

    std::string m_Sound = "button_click";
    float m_LineY = 8.0f;
    bool m_Underlined = true;
    COwnedChild<CTextWidget> m_Texts[STATE_COUNT];
    int m_State = -1;
};
} // namespace TVZ::tarvel::ui
