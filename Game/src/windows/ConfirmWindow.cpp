/*
 * Runs one question to the player from setup to answer. Init loads the layout and binds the three
 * answer buttons; before each use, Setup chooses the visible answers and stores the callbacks, and
 * one of the text methods fills in the wording. A press only records its tag and starts hiding;
 * OnHideFinished then turns the tag into a callback.
 */
#include "windows/ConfirmWindow.h"

#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

using namespace TVZ::tarvel::ui;

namespace
{
constexpr float TEXT_SCALE = 0.9f;
constexpr float FIT_MARGIN = 0.8f;
// A button's label carries the button's tag plus 200.
constexpr int LABEL_OFFSET = 200;
} // namespace


void CConfirmWindow::Init()
{
    InitFromLayout(LAYOUT, "Confirmation window");
    m_PressedTag = -1;
    m_Yes = nullptr;
    for (int tag : {TAG_SINGLE, TAG_YES, TAG_NO})
        BindButton(tag, [this, tag] { OnAnswer(tag); }, "answer button");
}

void CConfirmWindow::Setup(int mode, Callback yes, Callback no)
{
    m_PressedTag = -1;
    m_Mode = mode;
    for (int tag : {TAG_SINGLE, TAG_YES, TAG_NO})
    {
        // In the yes/no mode tags 101 and 102 are shown with labels 301 and 302, while 100 and 300
        // are hidden.
        const bool shown = (mode == MODE_ONE_ANSWER && tag == TAG_SINGLE) || (mode == MODE_YES_NO && tag != TAG_SINGLE);
        if (CBaseWidget* button = FindPart<CButtonWidget>(tag, "answer button", false))
        {
            button->SetDisabled(!shown);
            button->SetVisible(shown);
        }
        if (CBaseWidget* label = GetChildByTag(tag + LABEL_OFFSET, true))
            label->SetVisible(shown);
    }
    m_Yes = std::move(yes);
    m_No = std::move(no);
}

void CConfirmWindow::SetTexts(const std::string& titleKey, const std::string& textKey)
{
    if (auto* title = FindPart<CTextWidget>(TAG_TITLE, "title"))
        title->SetText(CWidgetServices::GetText(titleKey));
    if (auto* text = FindPart<CTextWidget>(TAG_TEXT, "text"))
    {
        text->SetText(CWidgetServices::GetText(textKey));
        text->SetScaleOne(TEXT_SCALE);
    }
}

void CConfirmWindow::SetWideTexts(const std::wstring& titleText, const std::wstring& messageText)
{
    if (auto* title = FindPart<CTextWidget>(TAG_TITLE, "title"))
        title->SetText(titleText);
    auto* text = FindPart<CTextWidget>(TAG_TEXT, "text");
    if (!text)
        return;
    text->SetText(messageText);
    const CBaseWidget* panel = GetChildByTag(TAG_PANEL, true);
    const float panelWidth = panel ? panel->GetSize().x : 0.0f;
    const float textWidth = text->GetSize().x;
    // A text 800 wide on a panel 500 wide gets 500 / 800 * 0.8 = 0.5. A text that fits, or a
    // missing panel, gets the usual 0.9.
    text->SetScaleOne(panel && textWidth > panelWidth ? panelWidth / textWidth * FIT_MARGIN : TEXT_SCALE);
}

void CConfirmWindow::OnAnswer(int tag)
{
    m_PressedTag = tag;
    Hide();
}

void CConfirmWindow::OnHideFinished()
{
    // Taken out first: a callback may show the window again at once.
    const Callback chosen = m_PressedTag == TAG_SINGLE || m_PressedTag == TAG_YES ? m_Yes : m_No;
    // The state is cleared and the parent left before the callback runs; done afterwards, these
    // steps would undo a window the callback has just set up again.
    m_PressedTag = -1;
    m_Yes = nullptr;
    LeaveParent();
    if (chosen)
        chosen();
}
