/*
 * Fills the parts the find notices share: the widgets are looked up once from the layout, and
 * SetProgress then writes through them.
 */
#include "frontend/windows/FindNoticeWindow.h"

#include "core/StringUtils.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

using namespace TVZ::tarvel::ui;

void CFindNoticeWindow::InitNotice(const std::string& layout, const std::string& name)
{
    InitFromLayout(layout, name);
    m_Picture = FindPart<CImageWidget>(TAG_PICTURE, "picture");
    m_Mark = FindPart<CBaseWidget>(TAG_MARK, "widget");
    m_Progress = FindPart<CTextWidget>(TAG_PROGRESS, "progress text");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
    SetOpenSound(OPEN_SOUND);
}

void CFindNoticeWindow::SetProgress(int found, int total)
{
    if (!m_Progress)
        return;
    // Fetched anew on each call, so the placeholders are there again: "%s of %v" with 3 and 20
    // becomes "3 of 20".
    std::wstring text = CWidgetServices::GetText(PROGRESS_KEY);
    text = ReplaceInWString(text, L"%s", IntToWString(found), false);
    text = ReplaceInWString(text, L"%v", IntToWString(total), false);
    m_Progress->SetText(text);
}
