#pragma once

#include "level/FindNotices.h"

// The profiles' find notices on the front end's windows: the sticker and collection notices and
// the game-wide message box, each kept for the run and shown on top of everything.
class CFindNoticeWindows : public IFindNotices
{
public:
    // The one of the run, which the front end's registration links.
    static CFindNoticeWindows& GetInstance();

    // The kept sticker notice (made on first use), filled and shown on top.
    void ShowSticker(const std::string& id, int found, int total) override;
    // The kept collection notice (made on first use), filled and shown on top.
    void ShowCollection(int found, int total) override;
    // The kept sticker notice made, with the sticker's picture read.
    void PrepareSticker(const std::string& id) override;
    // The kept collection notice made.
    void PrepareCollection() override;
    // The kept message box with one answer and no callbacks, shown on top.
    void ShowMessage(const std::wstring& title, const std::wstring& text) override;
};
