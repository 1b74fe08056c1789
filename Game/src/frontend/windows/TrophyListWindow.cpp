/*
 * Fills a two-column list with the trophies of an XML file and shows how many of them the current
 * player has done. Init loads the layout, looks up the widgets, builds the rows and then treats
 * the slider by edition. OnShow builds nothing: it goes through the rows kept in m_Rows, reads
 * each half's trophy id and refreshes its look from the player's progress. A widget that the
 * layout lacks is reported, and the steps that need it are skipped.
 */
#include "frontend/windows/TrophyListWindow.h"

#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "frontend/windows/TrophyListElement.h"
#include "level/DataDocument.h"
#include "level/GameServices.h"
#include "ui/ImageWidget.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel::ui;

namespace
{
// The part of a row's half that shows whether the trophy belongs to the larger edition.
void ShowEditionMark(CBaseWidget* back, bool shown)
{
    if (!back)
        return;
    if (CBaseWidget* mark = back->GetChildByTag(CTrophyListWindow::TAG_EDITION_MARK, true))
        mark->SetVisible(shown);
}
} // namespace

CTrophyListWindow* CTrophyListWindow::GetInstance()
{
    return CKeptWindow<CTrophyListWindow>::GetOrCreate();
}

void CTrophyListWindow::Init()
{
    // Read before BindSlider, which chooses between hiding the slider and attaching it by this
    // value.
    m_Edition = CGameServices::GetConfigString("edition", "desktop");
    InitFromLayout(LAYOUT, "Trophy list window");
    if (!BindButton(TAG_CLOSE, [this] { OnMenuButton(); }, "menu button", false))
        TVZ::PrintError("Trophy list window, menu btn can't find");
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // one check covers both cases.
    m_List = dynamic_cast<CListViewWidget*>(GetChildByTag(TAG_LIST, false));
    if (!m_List)
        TVZ::PrintError("Trophy list window, list can't find");
    m_Slider = dynamic_cast<CSliderWidget*>(GetChildByTag(TAG_SLIDER, false));
    m_Counter = dynamic_cast<CTextWidget*>(GetChildByTag(TAG_COUNTER, true));
    if (!m_Counter)
        TVZ::PrintError("Trophy list window, trophy counter can't find");
    FillList();
    BindSlider();
}

// Returns the trophies in file order, which decides their places in the list. A missing file reads
// as an empty document and gives an empty list.
std::vector<CTrophyListWindow::STrophyRow> CTrophyListWindow::ReadTrophies()
{
    std::vector<STrophyRow> trophies;
    CDataDocument file(TROPHIES_FILE);
    for (const pugi::xml_node& trophy : file.Get().document_element().children("trophy"))
    {
        STrophyRow row;
        row.id = trophy.attribute("id").as_string();
        row.largerEdition = trophy.attribute("gv").as_bool(false);
        // The id is the stem of the text keys and of the picture path, so an entry without one has
        // nothing to show. Skipping it here leaves no gap: the next trophy takes its place in the
        // pair.
        if (row.id.empty())
        {
            TVZ::PrintError("%s: a trophy without an id is not listed", TROPHIES_FILE);
            continue;
        }
        trophies.push_back(row);
    }
    return trophies;
}

void CTrophyListWindow::FillList()
{
    // Both hold the same row pointers, so they are emptied together; otherwise a second fill would
    // leave earlier rows in one of them.
    m_Rows.clear();
    if (m_List)
        m_List->RemoveAllItems();
    const std::vector<STrophyRow> trophies = ReadTrophies();
    // Each step takes two trophies. With five of them, first is 0, 2 and 4, and the third row has
    // a left half only.
    for (size_t first = 0; first < trophies.size(); first += 2)
    {
        auto* row = TVZ::tarvel::Create<CTrophyListElement>();
        const STrophyRow& left = trophies[first];
        row->SetLeftTexts(CWidgetServices::GetText(left.id + "_title"), CWidgetServices::GetText(left.id + "_description"),
                          "images/hud/trophies/" + left.id + ".png");
        // OnShow finds the trophy's progress by this id, so it must be the one the texts and the
        // picture were made from.
        row->SetLeftTrophyId(left.id);
        ShowEditionMark(row->GetLeftBack(), left.largerEdition);
        if (first + 1 < trophies.size())
        {
            const STrophyRow& right = trophies[first + 1];
            row->SetRightTexts(CWidgetServices::GetText(right.id + "_title"),
                               CWidgetServices::GetText(right.id + "_description"),
                               "images/hud/trophies/" + right.id + ".png");
            row->SetRightTrophyId(right.id);
            ShowEditionMark(row->GetRightBack(), right.largerEdition);
        }
        else if (CBaseWidget* back = row->GetRightBack())
        {
            // With an odd count the last row has no right trophy. Its half is hidden and gets no
            // id, and OnShow passes over a half whose id is empty.
            back->SetVisible(false);
        }
        m_Rows.push_back(row);
        if (m_List)
            m_List->AddItem(row);
    }
}

void CTrophyListWindow::BindSlider()
{
    if (!m_Slider)
    {
        TVZ::PrintError("Trophy list window, list slider can't find");
        return;
    }
    // The mobile edition leaves the slider hidden, deaf to touches and unattached to the list; any
    // other edition attaches it.
    if (m_Edition == "mobile")
    {
        m_Slider->SetCatchTouch(false);
        m_Slider->SetVisible(false);
    }
    else if (m_List)
    {
        m_List->SetSlider(m_Slider);
    }
}

void CTrophyListWindow::OnShow()
{
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    // Without a player the rows and the counter keep the look they had.
    if (!player)
        return;
    // A reference to the player's own map, so entries added below stay in the profile.
    std::map<std::string, STrophyProgress>& trophies = player->GetTrophies();
    unsigned done = 0;
    // Looks a trophy up and counts it in the same call, so it must run once for each filled row
    // half; a second call for a done trophy would raise the counter again.
    auto opened = [&](const std::string& id) {
        // An id the profile does not hold yet joins it, as a trophy not done.
        STrophyProgress& entry = trophies.try_emplace(id, STrophyProgress{id, 0, 0, false, false}).first->second;
        done += entry.done ? 1 : 0;
        return entry.done;
    };
    for (CTrophyListElement* row : m_Rows)
    {
        if (!row->GetLeftTrophyId().empty())
            row->SetLeftOpened(opened(row->GetLeftTrophyId()));
        if (!row->GetRightTrophyId().empty())
            row->SetRightOpened(opened(row->GetRightTrophyId()));
    }
    if (m_Counter)
    {
        // Starts from the source text at each show, because the text set last time has numbers
        // where the placeholders were. With 3 done and 20 map entries, "%s/%v" becomes "3/20".
        std::wstring text = m_Counter->GetSourceText();
        text = ReplaceInWString(text, L"%s", UIntToWString(done), false);
        // The total is read after the row loop, since that loop may have added ids to the map.
        text = ReplaceInWString(text, L"%v", UIntToWString(static_cast<unsigned>(trophies.size())), false);
        m_Counter->SetText(text);
    }
}

void CTrophyListWindow::OnMenuButton()
{
    Hide();
}
