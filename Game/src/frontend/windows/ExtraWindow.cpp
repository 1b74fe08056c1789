/*
 * Runs the extras window: tabbed pages of wallpapers, concepts, stickers, biographies, collection
 * pieces and music tracks. ShowPage is the centre: tabs call it directly, and the arrows reach it
 * through Step, which first changes the item shown. Item pages remember their own position, while
 * the soundtrack page has none and hides the arrows and counter. OnShow mutes the game's sound
 * groups and counts the finds that unlock two of the tabs; OnHideFinished gives the volumes back
 * and stops the playing track. Copies go through CopyToDocuments, which picks a free file name
 * before it writes.
 */
#include "frontend/windows/ExtraWindow.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "frontend/TitleScene.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/StrategyGuideWindow.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;
using ui::CTextWidget;

namespace fs = std::filesystem;

namespace
{
// The item pages in the order of their positions.
constexpr int ITEM_PAGES[] = {CExtraWindow::PAGE_WALLPAPERS, CExtraWindow::PAGE_CONCEPTS, CExtraWindow::PAGE_STICKERS,
                              CExtraWindow::PAGE_BIOGRAPHIES, CExtraWindow::PAGE_COLLECTION};
// Other names tried when a different file has the name in the documents folder.
constexpr int MAX_OTHER_NAMES = 100;

// Empty parts are dropped, so "a.jpg||b.jpg" gives two names and an empty text gives none.
std::vector<std::string> SplitFiles(const std::string& names)
{
    std::vector<std::string> parts;
    for (const std::string& part : TVZ::SplitString(names, '|'))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::wstring ReplaceFirst(const std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    return ReplaceInWString(text, from, to, false);
}

// The comparison takes the end of both streams, so a file that is merely the beginning of the
// other counts as different. If either cannot be opened the answer is false, which
// DocumentsDestination takes as a name it may not use.
bool SameBytes(const std::string& first, const std::string& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

// Null when there is no resource manager or when its file system is of another type, so callers
// have to test the result.
TVZ::CFileSystem* Files()
{
    TVZ::CResourceManager* cache = CGameServices::GetResources();
    return cache ? dynamic_cast<TVZ::CFileSystem*>(cache->GetFileSystem()) : nullptr;
}

// Turns a profile's percentage into a factor for the sound groups: 75 becomes 0.75.
float Volume(float percent)
{
    return percent / 100.0f;
}

void Note(const std::string& text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a file name is
    // printed as it is.
    TVZ::PrintNote("%s", text.c_str());
}
} // namespace

void CExtraWindow::Init()
{
    InitFromLayout(LAYOUT, "Extras window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
    const std::pair<int, int> tabs[] = {{TAB_WALLPAPERS, PAGE_WALLPAPERS},
                                        {TAB_SOUNDTRACK, PAGE_SOUNDTRACK},
                                        {TAB_CONCEPTS, PAGE_CONCEPTS},
                                        {TAB_BIOGRAPHIES, PAGE_BIOGRAPHIES}};
    for (const auto& [tab, page] : tabs)
        BindButton(tab, [this, page = page] { ShowPage(page); }, "tab");
    for (int tab : {TAB_STICKERS, TAB_COLLECTION})
    {
        if (CButtonWidget* button = FindPart<CButtonWidget>(tab, "tab"))
        {
            // These two tabs can be locked, yet a press on a locked tab should still explain why.
            // They therefore report presses while disabled, and their handler passes the event on,
            // which the callbacks given to BindButton do not receive.
            button->SetDisabledClickable(true);
            button->m_ClickHandler = [this, tab, life = GetLifeToken()](CButtonWidget*, ui::CButtonWidget_EventType event) {
                if (life.expired())
                    return;
                if (tab == TAB_STICKERS)
                    OpenStickersPage(event);
                else
                    OpenCollectionPage(event);
            };
        }
    }
    BindButton(TAG_GUIDE, [this] {
        CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
        // The guide goes under the title scene's widget when there is a title scene, and otherwise
        // under this window's own parent. It is told of this window before it is shown, so that it
        // knows where to return.
        CBaseWidget* scene = g_TitleScene ? g_TitleScene->GetSceneWidget() : GetParent();
        guide->SetReturnWindow(this);
        MoveUnder(guide, scene);
        guide->Show();
    }, "strategy guide button");
    BindButton(TAG_PREVIOUS, [this] { ShowPreviousItem(); }, "previous button");
    BindButton(TAG_NEXT, [this] { ShowNextItem(); }, "next button");
    FindPart<CTextWidget>(TAG_COUNTER, "counter");
    FindPart<CTextWidget>(TAG_CAPTION, "caption");

    m_CurrentPage.Reset(nullptr);
    m_SelectedTab.Reset(nullptr);
    // Entries are matched to ITEM_PAGES by position, so the two arrays must stay the same length.
    // The index starts at 1 because items are found by tags that count from 1.
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        m_Items[i].page = ITEM_PAGES[i];
        m_Items[i].index = 1;
        const CBaseWidget* page = Page(ITEM_PAGES[i]);
        const CBaseWidget* holder = page ? page->GetChildByTag(TAG_ITEMS, false) : nullptr;
        if (page && !holder)
            TVZ::PrintError("Extras window, the items of page %d can't find", ITEM_PAGES[i]);
        m_Items[i].count = holder ? static_cast<int>(holder->GetChildren().size()) : 0;
    }

    if (CBaseWidget* wallpapers = Page(PAGE_WALLPAPERS))
    {
        // The two wallpaper buttons have consecutive tags. Variant 0 or 1 later picks the first or
        // second file name listed in the shown item's name.
        for (int variant = 0; variant < 2; ++variant)
            if (auto* button = dynamic_cast<CButtonWidget*>(wallpapers->GetChildByTag(TAG_WALLPAPER_FIRST + variant, true)))
                button->m_ClickHandler = [this, variant, life = GetLifeToken()](CButtonWidget*, ui::CButtonWidget_EventType event) {
                    if (!life.expired() && event == ui::ButtonEvent_Clicked)
                        AskSetWallpaper(variant);
                };
    }
    m_PlayingTrack.Reset(nullptr);
    if (CBaseWidget* soundtrack = Page(PAGE_SOUNDTRACK))
    {
        for (CBaseWidget* entry : soundtrack->GetChildren())
        {
            // The tag of an entry is repeated on the button inside it, so the same constant first
            // filters the page's children and then finds the button.
            if (entry->GetTag() != TAG_TRACK)
                continue;
            if (auto* button = dynamic_cast<CButtonWidget*>(entry->GetChildByTag(TAG_TRACK, true)))
                button->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget* clicked, ui::CButtonWidget_EventType event) {
                    if (!life.expired() && event == ui::ButtonEvent_Clicked)
                        ToggleTrack(clicked);
                };
        }
        if (auto* copy = dynamic_cast<CButtonWidget*>(soundtrack->GetChildByTag(TAG_COPY, true)))
            copy->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget*, ui::CButtonWidget_EventType event) {
                if (!life.expired() && event == ui::ButtonEvent_Clicked)
                    CopySoundtrack();
            };
    }
    if (CBaseWidget* concepts = Page(PAGE_CONCEPTS))
    {
        if (auto* copy = dynamic_cast<CButtonWidget*>(concepts->GetChildByTag(TAG_COPY, true)))
            copy->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget*, ui::CButtonWidget_EventType event) {
                if (!life.expired() && event == ui::ButtonEvent_Clicked)
                    CopyConcept();
            };
    }
    // The first page is shown last, because ShowPage reads the item counts filled in above to set
    // the counter and arrows.
    ShowPage(PAGE_WALLPAPERS);
}

CBaseWidget* CExtraWindow::Page(int page) const
{
    return GetChildByTag(page, true);
}

CButtonWidget* CExtraWindow::Button(int tag) const
{
    return dynamic_cast<CButtonWidget*>(GetChildByTag(tag, true));
}

// Null means that the page has no items to step through. ShowPage uses this to tell the soundtrack
// page from the others.
CExtraWindow::SItems* CExtraWindow::ItemsOf(int page)
{
    for (SItems& items : m_Items)
        if (items.page == page)
            return &items;
    return nullptr;
}

const CExtraWindow::SItems* CExtraWindow::ItemsOf(int page) const
{
    // The cast only lets both overloads share one search; the result goes back as a pointer to
    // const, so a const caller cannot change the entry through it.
    return const_cast<CExtraWindow*>(this)->ItemsOf(page);
}

int CExtraWindow::GetCurrentPage() const
{
    const CBaseWidget* page = m_CurrentPage.Get();
    // Zero stands for no page shown, as is the case before the first ShowPage.
    return page ? page->GetTag() : 0;
}

int CExtraWindow::GetItemIndex(int page) const
{
    const SItems* items = ItemsOf(page);
    return items ? items->index : 0;
}

int CExtraWindow::GetItemCount(int page) const
{
    const SItems* items = ItemsOf(page);
    return items ? items->count : 0;
}

CBaseWidget* CExtraWindow::ShownItem(int page) const
{
    const SItems* items = ItemsOf(page);
    const CBaseWidget* widget = Page(page);
    // Items carry their position as tag, so index 3 finds the child tagged 3. Null comes back for
    // a page without items or when no such child exists.
    return items && widget ? widget->GetChildByTag(items->index, true) : nullptr;
}

void CExtraWindow::SetCaption(const std::wstring& text)
{
    if (auto* caption = dynamic_cast<CTextWidget*>(GetChildByTag(TAG_CAPTION, true)))
        caption->SetText(text);
}

// Switches to a page, or refreshes the one already shown, as Step does after moving. The page is
// looked up before anything changes, so an unknown tag leaves the present page and tab as they
// were.
void CExtraWindow::ShowPage(int tag)
{
    CBaseWidget* page = Page(tag);
    if (!page)
    {
        TVZ::PrintError("Extras window, page %d can't find", tag);
        return;
    }
    if (CBaseWidget* current = m_CurrentPage.Get())
    {
        current->SetVisible(false);
        current->SetCatchTouch(false);
    }
    // The selected tab is held disabled, so the old one has to be released before the new one is
    // chosen, or it could not be pressed again.
    if (CButtonWidget* selected = m_SelectedTab.Get())
        selected->SetDisabled(false);
    CButtonWidget* previous = Button(TAG_PREVIOUS);
    CButtonWidget* next = Button(TAG_NEXT);
    CBaseWidget* counter = GetChildByTag(TAG_COUNTER, true);
    // Shown for whichever page is opened, since the soundtrack page may have hidden them; its
    // branch below hides them again.
    for (CBaseWidget* widget : {static_cast<CBaseWidget*>(previous), static_cast<CBaseWidget*>(next), counter})
        if (widget)
            widget->SetVisible(true);

    if (const SItems* items = ItemsOf(tag))
    {
        m_CurrentPage.Reset(page);
        if (auto* text = dynamic_cast<CTextWidget*>(counter))
            text->SetText(std::to_wstring(items->index) + L"/" + std::to_wstring(items->count));
        // At item 1 of 6 only the previous button is disabled, at 6 of 6 only the next one, and
        // with a single item both are.
        if (previous)
            previous->SetDisabled(items->index <= 1);
        // A page without items cannot step on either.
        if (next)
            next->SetDisabled(items->index >= items->count);
        // Biographies are captioned by the person shown, so index 3 reads the text gv_bio_name_3.
        // The tab's label is therefore not used for this page further down.
        if (tag == PAGE_BIOGRAPHIES)
            SetCaption(ui::CWidgetServices::GetText("gv_bio_name_" + std::to_string(items->index)));
        // The tab is worked out from the page's distance to the wallpapers page, so page and tab
        // tags must keep the same order and spacing. A page tagged two above PAGE_WALLPAPERS
        // selects the tab two above TAB_WALLPAPERS.
        m_SelectedTab.Reset(Button(tag - PAGE_WALLPAPERS + TAB_WALLPAPERS));
    }
    else
    {
        SetSoundGroups(true);
        m_CurrentPage.Reset(page);
        for (CButtonWidget* button : {previous, next})
        {
            if (button)
            {
                button->SetDisabled(true);
                button->SetVisible(false);
            }
        }
        if (counter)
            counter->SetVisible(false);
        m_SelectedTab.Reset(Button(TAB_SOUNDTRACK));
    }
    page->SetVisible(true);
    page->SetCatchTouch(true);
    CButtonWidget* selected = m_SelectedTab.Get();
    // Done after the release of the old tab above, so refreshing the same page leaves its tab
    // disabled and not enabled.
    if (selected)
        selected->SetDisabled(true);
    if (tag != PAGE_BIOGRAPHIES && selected)
    {
        if (auto* label = dynamic_cast<CTextWidget*>(selected->GetChildByTag(TAG_LABEL, false)))
            SetCaption(label->GetText());
    }
}

void CExtraWindow::ShowPreviousItem()
{
    Step(-1);
}

void CExtraWindow::ShowNextItem()
{
    Step(1);
}

// Moves by one item within the current page. A step past either end, or on a page without items,
// returns before anything is changed. The final ShowPage call on the same page brings the counter,
// arrows and caption up to date.
void CExtraWindow::Step(int by)
{
    CBaseWidget* page = m_CurrentPage.Get();
    SItems* items = page ? ItemsOf(page->GetTag()) : nullptr;
    if (!items)
        return;
    const int index = items->index + by;
    if (index < 1 || index > items->count)
        return;
    // The old item must be hidden while the index still names it.
    if (CBaseWidget* shown = page->GetChildByTag(items->index, true))
        shown->SetVisible(false);
    items->index = index;
    if (CBaseWidget* item = page->GetChildByTag(index, true))
        item->SetVisible(true);
    ShowPage(page->GetTag());
}

// Opening gives the extras group the profile's music volume and silences the game's music and
// sounds; closing does the reverse. The volumes come from the profile and not from a saved earlier
// state, so repeated calls do no harm. Without a sound service or a profile nothing changes.
void CExtraWindow::SetSoundGroups(bool open)
{
    IGameSounds* sounds = CGameServices::GetSounds();
    const TVZ::CBasePlayer* profile = CRunnerPlayer::GetCurrent();
    if (!sounds || !profile)
        return;
    if (open)
    {
        sounds->SetGroupVolume(Volume(profile->m_MusicVolume), GROUP);
        sounds->SetGroupVolume(0.0f, "music");
        sounds->SetGroupVolume(0.0f, "sounds");
    }
    else
    {
        sounds->SetGroupVolume(0.0f, GROUP);
        sounds->SetGroupVolume(Volume(profile->m_MusicVolume), "music");
        sounds->SetGroupVolume(Volume(profile->m_SoundVolume), "sounds");
    }
}

void CExtraWindow::OnShow()
{
    // Needs its counterpart in OnHideFinished, without which the game's music and sounds would
    // stay silent. The finds are counted on each showing, as the profile's progress can have
    // changed since the last one.
    SetSoundGroups(true);
    LightFinds();
}

void CExtraWindow::LightFinds()
{
    // The totals come from the configuration, while the found counts come from widgets whose names
    // are in the progress lists. A found id without a widget on the page is therefore not counted.
    const int stickersTotal = CGameServices::GetConfigInt("gv_stickers_count", 0);
    const int collectionTotal = CGameServices::GetConfigInt("gv_collection_count", 0);
    std::vector<std::string> stickers;
    std::vector<std::string> collection;
    // Only the profile's current mode counts. Without a profile both lists stay empty, so the
    // finds are all drawn as silhouettes and the two tabs are locked.
    if (const CRunnerPlayer* profile = CRunnerPlayer::GetCurrent())
    {
        const CRunnerPlayer::SModeProgress& progress = profile->GetProgress(profile->GetMode());
        stickers = progress.foundStickers;
        collection = progress.foundCollection;
    }
    const auto found = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // Every find widget of a page: the children of each item (sheet or group), in layout order.
    const auto finds = [this](int tag) {
        std::vector<CBaseWidget*> widgets;
        const CBaseWidget* page = Page(tag);
        const CBaseWidget* holder = page ? page->GetChildByTag(TAG_ITEMS, true) : nullptr;
        if (holder)
            for (const CBaseWidget* item : holder->GetChildren())
                for (CBaseWidget* widget : item->GetChildren())
                    widgets.push_back(widget);
        return widgets;
    };

    // A sticker is lit by its own name, so the picture that lights up is the one that was found.
    m_FoundStickers = 0;
    for (CBaseWidget* sticker : finds(PAGE_STICKERS))
    {
        const bool lit = found(stickers, sticker->GetName());
        sticker->SetColor(TVZ::Color::FromPacked(lit ? FOUND_COLOR : SILHOUETTE_COLOR), true);
        m_FoundStickers += lit ? 1 : 0;
    }
    const std::vector<CBaseWidget*> pieces = finds(PAGE_COLLECTION);
    // Pieces are counted first and then lit from the front in layout order, whichever ones were
    // found. With the second and fifth of six found, the count is 2 and the first and second light
    // up.
    m_FoundCollection = static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [&](const CBaseWidget* piece) { return found(collection, piece->GetName()); }));
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->SetColor(TVZ::Color::FromPacked(static_cast<int>(i) < m_FoundCollection ? FOUND_COLOR : SILHOUETTE_COLOR), true);

    const std::wstring title = ui::CWidgetServices::GetText("gv_stickers_title");
    const auto progressText = [&title](int count, int total) {
        // Fills %s with the count and then %v with the total, so a title such as "%s of %v" with 3
        // and 12 becomes "3 of 12".
        return ReplaceFirst(ReplaceFirst(title, L"%s", std::to_wstring(count)), L"%v", std::to_wstring(total));
    };
    const std::pair<int, std::wstring> progress[] = {{PAGE_STICKERS, progressText(m_FoundStickers, stickersTotal)},
                                                     {PAGE_COLLECTION, progressText(m_FoundCollection, collectionTotal)}};
    for (const auto& [tag, text] : progress)
        if (CBaseWidget* page = Page(tag))
            if (auto* widget = dynamic_cast<CTextWidget*>(page->GetChildByTag(TAG_PROGRESS, true)))
                widget->SetText(text);

    const std::pair<int, int> locks[] = {{TAB_STICKERS, m_FoundStickers}, {TAB_COLLECTION, m_FoundCollection}};
    for (const auto& [tag, count] : locks)
    {
        CButtonWidget* tab = Button(tag);
        if (!tab)
            continue;
        // The tab of the page shown stays in its selected look.
        if (tab != m_SelectedTab.Get())
            tab->SetDisabled(count == 0);
        // The lock has its own test apart from the disabled state, because the tab of the page
        // shown is left out of the step above.
        if (CBaseWidget* lock = tab->GetChildByTag(TAG_LOCK, false))
            lock->SetVisible(count < 1);
    }
}

// A normal click opens the page. Another event brings the notice only while no sticker is found
// and the tab is not the selected one, because a selected tab is disabled too and must not claim
// to be locked.
void CExtraWindow::OpenStickersPage(int event)
{
    if (event == ui::ButtonEvent_Clicked)
        ShowPage(PAGE_STICKERS);
    else if (m_FoundStickers == 0 && Button(TAB_STICKERS) != m_SelectedTab.Get())
        ShowBlockedNotice("dialog_blocked_stickers_title", "dialog_blocked_stickers_description");
}

// Follows the same rule as OpenStickersPage, with the collection's count and tab.
void CExtraWindow::OpenCollectionPage(int event)
{
    if (event == ui::ButtonEvent_Clicked)
        ShowPage(PAGE_COLLECTION);
    else if (m_FoundCollection == 0 && Button(TAB_COLLECTION) != m_SelectedTab.Get())
        ShowBlockedNotice("dialog_blocked_collection_title", "dialog_blocked_collection_description");
}

void CExtraWindow::ShowBlockedNotice(const char* titleKey, const char* textKey)
{
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // The window is shared with the questions and messages below, so the mode, callbacks and texts
    // left by its last use are replaced before it is shown.
    box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    box->SetTexts(titleKey, textKey);
    MoveUnder(box, this);
    box->Show();
}

void CExtraWindow::AskSetWallpaper(int variant)
{
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // The answer can come after this window is gone, hence the life token. Only the variant is
    // stored; SetWallpaper looks up the shown item when Yes is pressed. The other answer has no
    // callback.
    box->Setup(CConfirmWindow::MODE_YES_NO, [this, variant, life = GetLifeToken()] {
        if (!life.expired())
            SetWallpaper(variant);
    }, nullptr);
    box->SetTexts("dialog_gv_wallpaper_title", "dialog_gv_wallpaper_text");
    MoveUnder(box, this);
    box->Show();
}

// Finds a path in the documents folder to which the source can be copied without overwriting a
// different file. An empty result means that the name was refused, the folder could not be made or
// the names tried were all taken.
std::wstring CExtraWindow::DocumentsDestination(const std::string& source, const std::string& name)
{
    const fs::path file = fs::path(name).filename();
    // Only a bare file name passes: "a/b.jpg" has the file part "b.jpg", which differs from the
    // whole. The names "." and ".." equal their own file part and need tests of their own, as does
    // the backslash, which is no separator on every platform.
    if (name.empty() || file.string() != name || name == "." || name == ".." || name.find('\\') != std::string::npos)
    {
        TVZ::PrintError("Extras window, \"%s\" is no file name: nothing copied", name.c_str());
        return {};
    }
    const fs::path folder = TVZ::WideToUtf8(TVZ::GetDocumentsDirectory());
    // With an error code these calls report failure without throwing. Whether the folder could be
    // made is judged by the second directory test, not by the code.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error))
    {
        TVZ::PrintError("Extras window, the documents folder %s cannot be made", folder.string().c_str());
        return {};
    }
    const TVZ::CFileSystem* files = Files();
    // The source name is mapped to its place on disk, because SameBytes opens files directly and
    // not through the game's file system.
    const std::string from = files ? files->GetDiskPath(files->MapPath(source)) : source;
    for (int n = 1; n <= MAX_OTHER_NAMES; ++n)
    {
        // The plain name is tried first and then numbered ones: if "forest.jpg" is taken by
        // another file, "forest-2.jpg" follows, up to "forest-100.jpg".
        const fs::path candidate = folder / (n == 1 ? file : fs::path(file.stem().string() + "-" + std::to_string(n) + file.extension().string()));
        // The link itself is examined and not its target, so a dangling link also counts as a
        // taken name. A file with the same bytes is accepted, so copying the same picture twice
        // gives one file and not a row of numbered ones.
        if (!fs::exists(fs::symlink_status(candidate, error)) || SameBytes(from, candidate.string()))
            return TVZ::Utf8ToWide(candidate.string());
    }
    TVZ::PrintError("Extras window, %s and %d other names are taken in %s", name.c_str(), MAX_OTHER_NAMES, folder.string().c_str());
    return {};
}

// Returns the path written, or an empty text on failure, which is what callers test. The path can
// differ from the name asked for when a numbered name was needed.
std::wstring CExtraWindow::CopyToDocuments(const std::string& source, const std::string& name)
{
    const std::wstring destination = DocumentsDestination(source, name);
    TVZ::CFileSystem* files = Files();
    if (destination.empty() || !files)
        return {};
    return files->CopyFile(source, destination) ? destination : std::wstring();
}

bool CExtraWindow::SetWallpaper(int variant)
{
    const CBaseWidget* item = ShownItem(PAGE_WALLPAPERS);
    // The item's widget name lists its files with "|" between them: for "a.jpg|b.jpg" variant 1
    // takes "b.jpg". A variant outside the list is logged and refused before any file is touched.
    const std::vector<std::string> names = item ? SplitFiles(item->GetName()) : std::vector<std::string>();
    if (variant < 0 || static_cast<size_t>(variant) >= names.size())
    {
        TVZ::PrintError("Extras window, the wallpaper shown has no picture %d", variant + 1);
        return false;
    }
    const std::string& name = names[static_cast<size_t>(variant)];
    Note(name);
    const bool appstore = CGameServices::GetConfigBool("appstore", false);
    const std::wstring destination = CopyToDocuments(WALLPAPERS + name, name);
    if (destination.empty())
    {
        Note("Can't copy wallpaper!");
        return false;
    }
    // The desktop is pointed at the copy in the documents folder, so the copy has to succeed
    // first. If this step fails, the copied file stays there.
    if (!TVZ::SetDesktopWallpaper(destination))
    {
        Note("Can't set wallpaper!");
        return false;
    }
    Note("Wallpaper changed!");
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    // The appstore setting changes only the wording of the message, not where the file goes.
    const std::wstring text = ui::CWidgetServices::GetText(appstore ? "gv_dialog_ca_wallpaper_set_description_pictures"
                                                                     : "gv_dialog_ca_wallpaper_set_description");
    box->SetWideTexts(ui::CWidgetServices::GetText("gv_dialog_ca_wallpaper_set_title"),
                      ReplaceFirst(text, L"%s", TVZ::Utf8ToWide(name)));
    MoveUnder(box, this);
    box->Show();
    return true;
}

bool CExtraWindow::CopyConcept()
{
    const CBaseWidget* item = ShownItem(PAGE_CONCEPTS);
    if (!item)
        return false;
    // Here the item's whole name is one file name and is not split, unlike that of a wallpaper.
    const std::string& name = item->GetName();
    Note(name);
    const bool appstore = CGameServices::GetConfigBool("appstore", false);
    if (CopyToDocuments(CONCEPTS + name, name).empty())
    {
        Note("Can't copy concept!");
        return false;
    }
    Note("Concept copied!");
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    const std::wstring text =
        ui::CWidgetServices::GetText(appstore ? "gv_dialog_ca_save_description_pictures" : "gv_dialog_ca_save_description");
    box->SetWideTexts(ui::CWidgetServices::GetText("gv_dialog_ca_save_title"), ReplaceFirst(text, L"%s", TVZ::Utf8ToWide(name)));
    MoveUnder(box, this);
    box->Show();
    return true;
}

// Copies the tracks listed in the page widget's name and returns how many failed. Zero also comes
// back when there is no soundtrack page, and in that case no message is shown.
int CExtraWindow::CopySoundtrack()
{
    const CBaseWidget* page = Page(PAGE_SOUNDTRACK);
    if (!page)
        return 0;
    const bool appstore = CGameServices::GetConfigBool("appstore", false);
    int failed = 0;
    for (const std::string& track : SplitFiles(page->GetName()))
    {
        Note(track);
        // A failed track is counted and the loop goes on, so the remaining ones are still copied.
        const bool copied = !CopyToDocuments(TRACKS + track, track).empty();
        Note(copied ? "Concept copied!" : "Can't copy concept!");
        failed += copied ? 0 : 1;
    }
    // The success text only when every track was copied.
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    if (failed > 0)
        box->SetTexts("gv_dialog_ca_sounds_failed_title", "gv_dialog_ca_sounds_failed_description");
    else
        box->SetTexts("gv_dialog_ca_sounds_title", appstore ? "gv_dialog_ca_sounds_description_music" : "gv_dialog_ca_sounds_description");
    MoveUnder(box, this);
    box->Show();
    return failed;
}

// Keeps at most one track playing. A press on the playing track stops it; a press on another stops
// the first and starts the second. The button's name is also the name of its sound, and its
// picture follows the state.
void CExtraWindow::ToggleTrack(CButtonWidget* button)
{
    if (!button)
        return;
    if (CButtonWidget* playing = m_PlayingTrack.Get())
    {
        playing->SetTexture(PLAY_PICTURES);
        CGameServices::StopSound(playing->GetName());
        if (playing == button)
        {
            // Returning here makes the second press a stop; going on would start the same track
            // again.
            m_PlayingTrack.Reset(nullptr);
            return;
        }
    }
    CGameServices::PlaySound(button->GetName());
    m_PlayingTrack.Reset(button);
    button->SetTexture(STOP_PICTURES);
}

// Stops the track if one is playing and clears the reference in either case, so it can be called
// when nothing plays.
void CExtraWindow::StopTrack()
{
    if (CButtonWidget* playing = m_PlayingTrack.Get())
    {
        playing->SetTexture(PLAY_PICTURES);
        CGameServices::StopSound(playing->GetName());
    }
    m_PlayingTrack.Reset(nullptr);
}

// Undoes what OnShow and the track buttons set up: the game's volumes return and the track is
// stopped before the window leaves its parent, so no music runs on behind a closed window.
void CExtraWindow::OnHideFinished()
{
    SetSoundGroups(false);
    StopTrack();
    LeaveParent();
}
