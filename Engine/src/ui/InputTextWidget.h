#pragma once

#include "ui/BaseWidget.h"
#include "ui/TextWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
// A one-line text entry: the typed text in a text widget, a blinking caret, an allowed set of
// characters and a maximum length.
class CInputTextWidget : public CBaseWidget
{
public:
    // Called after every change of the text with the value 0 and the widget.
    using ChangeHandler = std::function<void(int, CInputTextWidget*)>;

    // Virtual-key codes of the editing keys.
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeySpace = 32;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDelete = 46;
    // Seconds between two toggles of the caret.
    static constexpr float kBlinkTime = 0.7f;

    CInputTextWidget() = default;
    ~CInputTextWidget() override;

    void Init() override;
    void OnColorChanged() override;
    void OnHotSpotChanged() override;
    void LoadFromXml(const pugi::xml_node& element) override;
    // Blinks the caret while the entry has the focus.
    ReturnCodes Update(float dt) override;

    virtual const std::wstring& GetMask() const { return m_Allowed; }
    virtual void SetMask(const std::wstring& allowed) { m_Allowed = allowed; }
    virtual int GetMaxSymbols() const { return m_MaxSymbols; }
    virtual void SetMaxSymbols(int count) { m_MaxSymbols = count; }

    // Shows and stores the text, then tells the change handler.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_Text; }
    // Places the caret behind the characters before it (only while focused).
    void UpdateCaret();
    // Makes the text and caret widgets in a font by name (the first call creates them).
    void SetFont(const std::string& fontName);

    void SetChangeHandler(ChangeHandler handler) { m_ChangeHandler = std::move(handler); }
    bool IsFocused() const { return m_Focused; }
    // Typing goes into a focused entry; one that gets the focus forgets a character typed before.
    void SetFocused(bool focused);
    int GetCaret() const { return m_Caret; }
    // The caret before the character of this index (kept within the text); UpdateCaret places it.
    void SetCaret(int index);
    bool IsCaretShown() const { return m_CaretShown; }
    float GetBlinkTimer() const { return m_BlinkTimer; }
    CTextWidget* GetTextWidget() const { return m_TextWidget.Get(); }
    CTextWidget* GetCaretWidget() const { return m_CaretWidget.Get(); }

    // Digits, Latin letters, Russian letters without ё and Ё, and the Ukrainian і ї є І Ї Є.
    static std::wstring DefaultAllowedCharacters();

private:
    ReturnCodes OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data);
    ReturnCodes OnKey(int key);
    void ShowText(const std::wstring& text);
    void ShowCaret(bool shown);
    void RestartBlink();

    int m_Caret = 0;
    float m_BlinkTimer = 0.0f;
    bool m_CaretShown = false;
    COwnedChild<CTextWidget> m_TextWidget;
    COwnedChild<CTextWidget> m_CaretWidget;
    std::wstring m_Text;
    std::wstring m_Allowed;
    ChangeHandler m_ChangeHandler;
    bool m_Focused = false;
    int m_MaxSymbols = 10;
};
} // namespace TVZ::tarvel::ui
