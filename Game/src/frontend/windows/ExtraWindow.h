#pragma once

#include "level/WidgetRef.h"
#include "windows/GameWindow.h"

#include <array>
#include <string>

namespace TVZ::tarvel::ui
{
class CButtonWidget;
}

// The extras of the title screen: six pages (wallpapers, soundtrack, stickers, concept art,
// biographies, the collection) chosen by tabs, stepped item by item, with the wallpaper set on
// the desktop, the concept pictures and the soundtrack copied to the documents folder, the tracks
// played, and the profile's stickers and collection pieces lit. Kept for the run; its pages and
// items stay where they were between openings.
class CExtraWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/extra.xml";
    // The folders of the files the pages copy (read from the disk, never from a pack).
    static constexpr const char* WALLPAPERS = "images/gv/wallpapers/result/";
    static constexpr const char* CONCEPTS = "images/gv/concepts/result/";
    static constexpr const char* TRACKS = "images/gv/tracks/result/";
    // A track button's pictures while its track is silent and while it plays.
    static constexpr const char* PLAY_PICTURES = "images/hud/buttons/comics_forward/";
    static constexpr const char* STOP_PICTURES = "images/hud/buttons/stop/";
    // The sound group of the soundtrack, the only one heard while the window is open.
    static constexpr const char* GROUP = "gv";
    static constexpr unsigned FOUND_COLOR = 0xFFFFFFFF;
    static constexpr unsigned SILHOUETTE_COLOR = 0x96000000;
    enum ETag
    {
        TAB_WALLPAPERS = 101,
        TAB_SOUNDTRACK = 102,
        TAB_STICKERS = 103,
        TAB_CONCEPTS = 104,
        TAB_BIOGRAPHIES = 105,
        TAB_COLLECTION = 106,
        TAG_CLOSE = 108,
        TAG_GUIDE = 109,
        TAG_PREVIOUS = 110,
        TAG_NEXT = 111,
        PAGE_WALLPAPERS = 300,
        PAGE_SOUNDTRACK = 301,
        PAGE_STICKERS = 302,
        PAGE_CONCEPTS = 303,
        PAGE_BIOGRAPHIES = 304,
        PAGE_COLLECTION = 305,
        TAG_COUNTER = 400,
        TAG_CAPTION = 401,
        // A tab's label and lock sign; an item page's holder of items; a track entry and its button.
        TAG_LABEL = 0,
        TAG_LOCK = 1,
        TAG_ITEMS = 0,
        TAG_TRACK = 1,
        TAG_WALLPAPER_FIRST = 2000,
        TAG_WALLPAPER_SECOND = 2001,
        TAG_COPY = 1000,
        TAG_PROGRESS = 50
    };

    void Init() override;
    // Refreshes the sound groups, the lit finds, the progress texts and the locks.
    void OnShow() override;
    // Gives the game its sound groups back, stops the track playing and leaves the parent.
    void OnHideFinished() override;

    // Shows one of the pages 300 to 305.
    void ShowPage(int page);
    // Steps the item page shown; nothing on the soundtrack page or at its ends.
    void ShowPreviousItem();
    void ShowNextItem();
    // The click handlers of the stickers and collection tabs (event 1: clicked while locked).
    void OpenStickersPage(int event);
    void OpenCollectionPage(int event);
    // Asks before the wallpaper shown (its first or second picture) is set on the desktop.
    void AskSetWallpaper(int variant);
    // Copies the wallpaper shown into the documents folder and sets it on the desktop; true when both worked.
    bool SetWallpaper(int variant);
    // Copies the concept picture shown into the documents folder; true when it was copied.
    bool CopyConcept();
    // Copies every soundtrack file into the documents folder; the number that failed.
    int CopySoundtrack();
    // Starts a track, or stops it when it plays (another track playing stops first).
    void ToggleTrack(TVZ::tarvel::ui::CButtonWidget* button);

    // The page shown (300 to 305, 0 before the first).
    int GetCurrentPage() const;
    // The item shown on an item page (1-based) and the number of its items; 0 for another page.
    int GetItemIndex(int page) const;
    int GetItemCount(int page) const;
    TVZ::tarvel::ui::CButtonWidget* GetPlayingTrack() const { return m_PlayingTrack.Get(); }
    int GetFoundStickers() const { return m_FoundStickers; }
    int GetFoundCollection() const { return m_FoundCollection; }

    // Where a file of the data folder is copied in the documents folder: its own name, or, when a
    // different file has that name already, the name with "-2", "-3", ... before its extension.
    // Empty, with an "ERROR: " line, when the name is no plain file name or the folder cannot be
    // written.
    static std::wstring DocumentsDestination(const std::string& source, const std::string& name);

private:
    struct SItems
    {
        int page = 0;
        int index = 1;
        int count = 0;
    };
    SItems* ItemsOf(int page);
    const SItems* ItemsOf(int page) const;
    TVZ::tarvel::ui::CBaseWidget* Page(int page) const;
    TVZ::tarvel::ui::CButtonWidget* Button(int tag) const;
    TVZ::tarvel::ui::CBaseWidget* ShownItem(int page) const;
    void Step(int by);
    void SetCaption(const std::wstring& text);
    void SetSoundGroups(bool open);
    void LightFinds();
    void ShowBlockedNotice(const char* titleKey, const char* textKey);
    // Copies a data file into the documents folder; the destination, or empty when it failed.
    static std::wstring CopyToDocuments(const std::string& source, const std::string& name);
    void StopTrack();

    std::array<SItems, 5> m_Items{};
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_CurrentPage;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_SelectedTab;
    CWidgetRef<TVZ::tarvel::ui::CButtonWidget> m_PlayingTrack;
    int m_FoundStickers = 0;
    int m_FoundCollection = 0;
};
