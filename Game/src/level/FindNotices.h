#pragma once

#include <string>

// The windows that tell the player about finds: the sticker notice, the collection notice and
// the game-wide message box, as the profiles ask for them. The front end puts its windows behind
// this (CGameServices::SetFindNotices); without them a find is still recorded and saved, and
// only the notice is not shown.
class IFindNotices
{
public:
    virtual ~IFindNotices() = default;

    // A new sticker: its id, how many stickers are found and how many there are.
    virtual void ShowSticker(const std::string& id, int found, int total) = 0;
    // A new collection item: how many are found and how many there are.
    virtual void ShowCollection(int found, int total) = 0;
    // A level holds a sticker or a collection piece still to find: its notice gets ready (made,
    // its pictures read) while the level loads, so that the find shows it without a pause.
    virtual void PrepareSticker(const std::string& /*id*/) {}
    virtual void PrepareCollection() {}
    // A message with one answer and no callbacks (a cat or a princess picture found).
    virtual void ShowMessage(const std::wstring& title, const std::wstring& text) = 0;
};
