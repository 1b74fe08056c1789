/*
 * Turns the finds of a profile into windows on top of the game. Each show call gets its kept
 * window, fills it and only then shows it, so the new contents are in place when it appears. The
 * prepare calls make the same windows ahead of time.
 */
#include "frontend/windows/FindNoticeWindows.h"

#include "frontend/windows/CollectionWindow.h"
#include "frontend/windows/StickerWindow.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

CFindNoticeWindows& CFindNoticeWindows::GetInstance()
{
    static CFindNoticeWindows notices;
    return notices;
}

void CFindNoticeWindows::ShowSticker(const std::string& id, int found, int total)
{
    CStickerWindow* notice = CKeptWindow<CStickerWindow>::GetOrCreate();
    notice->SetSticker(id, found, total);
    notice->ShowOnTop();
}

void CFindNoticeWindows::ShowCollection(int found, int total)
{
    CCollectionWindow* notice = CKeptWindow<CCollectionWindow>::GetOrCreate();
    notice->SetProgress(found, total);
    notice->ShowOnTop();
}

void CFindNoticeWindows::PrepareSticker(const std::string& id)
{
    // A notice on screen is left alone, since filling it here would replace the find being shown.
    // The counts 0 and 0 are overwritten by ShowSticker.
    CStickerWindow* notice = CKeptWindow<CStickerWindow>::GetOrCreate();
    // A picture that is not there is reported when the sticker is found, not while loading.
    if (!notice->IsShown() && TVZ::tarvel::ui::CWidgetServices::FileExists(CStickerWindow::PicturePath(id)))
        notice->SetSticker(id, 0, 0);
}

void CFindNoticeWindows::PrepareCollection()
{
    CKeptWindow<CCollectionWindow>::GetOrCreate();
}

void CFindNoticeWindows::ShowMessage(const std::wstring& title, const std::wstring& text)
{
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // Other windows set up this shared box too, so the null callbacks replace theirs.
    box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    box->SetWideTexts(title, text);
    box->ShowOnTop();
}
