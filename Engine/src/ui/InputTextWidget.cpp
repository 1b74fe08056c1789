/*
 * Runs a single-line text entry: widget events reach OnEvent, which sets the focus and passes keys
 * to OnKey, and OnKey edits a copy of the text and stores it through SetText. The typed character
 * comes from the application's shared input state and is cleared once looked at, so one keystroke
 * cannot be inserted twice. The text and caret are drawn by two child widgets that exist only
 * after SetFont; until then the text, caret index and visibility flag are still kept. Init resets
 * all of this, so a font, mask, limit or change handler has to be set after it.
 */
#include "ui/InputTextWidget.h"

#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace TVZ::tarvel::ui
{
namespace
{
TVZ::CInputState* Input()
{
    return g_Application != nullptr ? &g_Application->m_InputState : nullptr;
}

// Yields 0 when there is no application or nothing was typed, which OnKey treats as nothing to
// insert. Only the first element of the typed string is used.
wchar_t TypedCharacter()
{
    const TVZ::CInputState* input = Input();
    if (input == nullptr || input->m_TypedChar.empty())
        return 0;
    return input->m_TypedChar[0];
}

// A character is used once: the entry clears it, so that a later key that types nothing
// does not insert it again.
void ClearTypedCharacter()
{
    if (TVZ::CInputState* input = Input())
        input->SetTypedChar(0);
}
} // namespace

std::wstring CInputTextWidget::DefaultAllowedCharacters()
{
    std::wstring allowed;
    for (wchar_t c = L'0'; c <= L'9'; ++c)
        allowed += c;
    for (wchar_t c = L'a'; c <= L'z'; ++c)
        allowed += c;
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        allowed += c;
    for (wchar_t c = 0x0430; c <= 0x044F; ++c) // а to я
        allowed += c;
    for (wchar_t c = 0x0410; c <= 0x042F; ++c) // А to Я
        allowed += c;
    // These letters lie outside the two contiguous ranges above, so they are added singly. A hex
    // digit written directly after one of the escapes would be absorbed into it.
    allowed += L"\x0456\x0457\x0454\x0406\x0407\x0404"; // і ї є І Ї Є
    return allowed;
}

CInputTextWidget::~CInputTextWidget() = default;

void CInputTextWidget::Init()
{
    m_Allowed = DefaultAllowedCharacters();
    m_ChangeHandler = nullptr;
    SetCatchTouch(true);
    SetCatchKeys(true);
    SetUpdatable(true);
    m_Text.clear();
    m_Caret = 0;
    m_BlinkTimer = 0.0f;
    m_CaretShown = false;
    m_MaxSymbols = 10;
    m_TextWidget.Reset(nullptr);
    m_CaretWidget.Reset(nullptr);
    m_Focused = false;
    SetCascadeColorChange(true);
    // The listener captures this, so it must not be called after the widget is gone.
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, CBaseWidget_EventData data) {
        return OnEvent(type, data);
    });
}

void CInputTextWidget::SetFont(const std::string& fontName)
{
    if (!m_TextWidget)
    {
        m_TextWidget.Reset(CreateTextWidget(L"", fontName));
        AddChild(m_TextWidget.Get());
        if (!m_Text.empty())
            m_TextWidget->SetText(m_Text);
    }
    else
    {
        m_TextWidget->SetFontAndText(fontName, m_Text);
    }
    if (!m_CaretWidget)
    {
        m_CaretWidget.Reset(CreateTextWidget(L"|", fontName));
        m_CaretWidget->SetAnchor(HS_ML);
        m_CaretWidget->UpdatePlacement();
        m_CaretWidget->SetVisible(m_CaretShown);
        // The caret is a child of the text widget, so the text widget has to be created first.
        m_TextWidget->AddChild(m_CaretWidget.Get());
    }
    else
    {
        m_CaretWidget->SetFontAndText(fontName, L"|");
    }
}

void CInputTextWidget::LoadFromXml(const pugi::xml_node& element)
{
    if (const pugi::xml_attribute font = element.attribute("font"))
        SetFont(font.as_string());
    // Base 0 accepts prefixes: "0x10" gives 16 and "010" gives 8. Text that is not a number gives
    // 0, which stops all typing.
    if (const pugi::xml_attribute max = element.attribute("max_symbols"))
        m_MaxSymbols = static_cast<int>(std::strtol(max.as_string(), nullptr, 0));
    if (const pugi::xml_attribute mask = element.attribute("mask"))
    {
        // A leading '#' makes the rest a text id: "#abc" looks up "abc". Otherwise the value
        // itself is the set of allowed characters.
        const std::string value = mask.as_string();
        if (!value.empty() && value[0] == '#')
            m_Allowed = CWidgetServices::GetText(value.substr(1));
        else
            m_Allowed = TVZ::Utf8ToWide(value);
    }
    SetHotSpot(GetHotSpot(), TVZ::Vector());
}

void CInputTextWidget::OnHotSpotChanged()
{
    if (!m_TextWidget)
        return;
    m_TextWidget->SetHotSpot(GetHotSpot(), TVZ::Vector());
    m_TextWidget->SetAnchor(GetHotSpot());
    m_TextWidget->UpdatePlacement();
}

void CInputTextWidget::OnColorChanged()
{
    if (m_TextWidget)
        m_TextWidget->SetColor(GetColor(), true);
}

void CInputTextWidget::ShowText(const std::wstring& text)
{
    m_Text = text;
    if (m_TextWidget)
        m_TextWidget->SetText(text);
}

// Neither the mask nor the maximum length is applied here; they limit only typing in OnKey. The
// text is stored before the handler runs, so the handler reads the new value.
void CInputTextWidget::SetText(const std::wstring& text)
{
    ShowText(text);
    if (m_ChangeHandler)
    {
        ChangeHandler handler = m_ChangeHandler; // the handler may replace itself
        handler(0, this);
    }
}

void CInputTextWidget::SetFocused(bool focused)
{
    if (focused && !m_Focused)
        ClearTypedCharacter();
    m_Focused = focused;
    if (!focused)
        ShowCaret(false);
}

void CInputTextWidget::SetCaret(int index)
{
    m_Caret = std::clamp(index, 0, static_cast<int>(m_Text.size()));
}

void CInputTextWidget::ShowCaret(bool shown)
{
    // The flag is kept even without a caret widget, and SetFont applies it when it creates one.
    m_CaretShown = shown;
    if (m_CaretWidget)
        m_CaretWidget->SetVisible(shown);
}

void CInputTextWidget::RestartBlink()
{
    ShowCaret(true);
    m_BlinkTimer = kBlinkTime;
}

void CInputTextWidget::UpdateCaret()
{
    if (!m_Focused)
        return;
    m_Caret = std::clamp(m_Caret, 0, static_cast<int>(m_Text.size()));
    if (!m_TextWidget || !m_CaretWidget)
    {
        ShowCaret(true);
        return;
    }
    // Scaled width of the text before the caret plus half the caret's own scaled width. With a
    // measured width of 40 at scale 2 and a caret 6 wide at scale 1, x is 40 * 2 + 3 = 83.
    const float x = m_TextWidget->MeasureText(0, static_cast<size_t>(m_Caret)) * m_TextWidget->GetScale().x +
                    m_CaretWidget->GetSize().x * 0.5f * m_CaretWidget->GetScale().x;
    m_CaretWidget->SetPosition(TVZ::Vector(x, m_TextWidget->GetPosition().y, 0.0f));
    ShowCaret(true);
}

ReturnCodes CInputTextWidget::OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data)
{
    switch (type)
    {
    case BW_MOUSE_UP:
    {
        const bool wasFocused = m_Focused;
        // Set before UpdateCaret, which does nothing while unfocused. The click that gives the
        // focus returns RC_CONTINUE; later ones are consumed.
        m_Focused = true;
        if (!wasFocused)
            ClearTypedCharacter(); // typed while another widget had the keys
        UpdateCaret();
        return wasFocused ? RC_CONSUMED : RC_CONTINUE;
    }
    case BW_UP_OUTSIDE:
        m_Focused = false;
        return RC_CONTINUE;
    case BW_KEY_DOWN:
        return m_Focused ? OnKey(data.key) : RC_CONTINUE;
    default:
        return RC_CONTINUE;
    }
}

ReturnCodes CInputTextWidget::OnKey(int key)
{
    // SetText may have shortened the text since the caret was last placed, and the erase and
    // insert below need an index within it.
    m_Caret = std::clamp(m_Caret, 0, static_cast<int>(m_Text.size()));
    switch (key)
    {
    case kKeyBackspace:
        if (m_Caret > 0)
        {
            // With "abc" and the caret at 2, index 1 is erased, leaving "ac" and the caret at 1.
            // The change handler runs inside SetText, before the caret moves.
            std::wstring text = m_Text;
            text.erase(static_cast<size_t>(m_Caret - 1), 1);
            SetText(text);
            m_Caret = std::max(m_Caret - 1, 0);
            RestartBlink();
            UpdateCaret();
        }
        break;
    case kKeyLeft:
        m_Caret = std::max(m_Caret - 1, 0);
        RestartBlink();
        UpdateCaret();
        break;
    case kKeyRight:
        m_Caret = std::min(m_Caret + 1, static_cast<int>(m_Text.size()));
        RestartBlink();
        UpdateCaret();
        break;
    case kKeyDelete:
        // The caret stays where it is: "abc" with the caret at 1 becomes "ac". At the end of the
        // text nothing changes.
        if (m_Caret < static_cast<int>(m_Text.size()))
        {
            std::wstring text = m_Text;
            text.erase(static_cast<size_t>(m_Caret), 1);
            RestartBlink();
            SetText(text);
            UpdateCaret();
        }
        break;
    // Swallowed without inserting anything, even if the mask contains a space.
    case kKeySpace:
        break;
    default:
    {
        const wchar_t typed = TypedCharacter();
        // Cleared before the checks, so a rejected character is dropped too and cannot turn up at
        // the next key.
        ClearTypedCharacter();
        if (static_cast<int>(m_Text.size()) >= m_MaxSymbols || typed == 0 ||
            m_Allowed.find(typed) == std::wstring::npos)
            return RC_CONTINUE;
        std::wstring text = m_Text;
        text.insert(static_cast<size_t>(m_Caret), 1, typed);
        SetText(text);
        // The handler may have replaced the text with a shorter one, hence the limit. Normally
        // "ac" with the caret at 1 and 'b' typed gives "abc" and the caret at 2.
        m_Caret = std::min(m_Caret + 1, static_cast<int>(m_Text.size()));
        RestartBlink();
        UpdateCaret();
        return RC_CONSUMED;
    }
    }
    ClearTypedCharacter();
    return RC_CONSUMED;
}

ReturnCodes CInputTextWidget::Update(float dt)
{
    const ReturnCodes result = CBaseWidget::Update(dt);
    // A base result above 1 ends the update here, so the blink timer does not advance in that
    // frame.
    if (static_cast<int>(result) > 1)
        return result;
    if (m_Focused)
    {
        m_BlinkTimer -= dt;
        if (m_BlinkTimer <= 0.0f)
        {
            // The timer restarts in full and any overshoot is dropped, so even a long frame
            // toggles the caret just once.
            m_BlinkTimer = kBlinkTime;
            ShowCaret(!m_CaretShown);
        }
    }
    return result;
}
} // namespace TVZ::tarvel::ui
