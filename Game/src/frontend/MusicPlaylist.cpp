/*
 * Keeps one randomly drawn track of a list sounding at a time. The first use of the playlist reads
 * the track names from the configured XML file. PlayNext draws an index and starts that sound, and
 * KeepPlaying draws another once the current one has ended. m_Current and m_Playing link the two:
 * StopAll resets both, which leaves KeepPlaying idle until PlayNext runs again.
 */
#include "frontend/MusicPlaylist.h"

#include "core/Console.h"
#include "core/Random.h"
#include "level/DataDocument.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

CMusicPlaylist& CMusicPlaylist::GetInstance()
{
    // The lambda runs on the first call only, so the list is read once; the object is not deleted
    // at exit.
    static CMusicPlaylist* playlist = [] {
        auto* created = new CMusicPlaylist();
        created->Init();
        return created;
    }();
    return *playlist;
}

void CMusicPlaylist::Init()
{
    m_Count = 0;
    const std::string list = CGameServices::GetConfigString(LIST_KEY, "");
    m_Playing = false;
    m_Current = -1;
    if (!list.empty())
        LoadList(list);
}

void CMusicPlaylist::LoadList(const std::string& path)
{
    const CDataDocument document(TVZ::tarvel::ui::CWidgetServices::GetRealPath(path));
    const pugi::xml_node root = document.Get().document_element();
    // The root's first child element, whatever its name.
    pugi::xml_node entry = root.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    if (!entry)
    {
        TVZ::PrintError("The music list %s names no tracks: no music plays in the game", path.c_str());
        return;
    }
    // A name listed twice is stored twice and is therefore drawn twice as often.
    for (; entry; entry = entry.next_sibling("object"))
    {
        m_Tracks.push_back(entry.attribute("name").as_string());
        ++m_Count;
    }
}

void CMusicPlaylist::PlayNext(int exclude)
{
    IGameSounds* sounds = CGameServices::GetSounds();
    const int count = static_cast<int>(m_Tracks.size());
    if (exclude == -1 && m_Current >= 0 && m_Current < count && sounds &&
        sounds->IsPlaying(m_Tracks[static_cast<size_t>(m_Current)]))
        return;
    // An empty list has nothing to draw from.
    if (count == 0)
        return;
    m_Playing = true;
    int index = TVZ::Rand() % count;
    // With one track only, that track is the next one too.
    if (count > 1 && exclude >= 0 && exclude < count)
    {
        // With three tracks and index 1 excluded, it draws until it gets 0 or 2. With a single
        // track this loop would not end, hence the count check.
        while (index == exclude)
            index = TVZ::Rand() % count;
    }
    CGameServices::PlaySound(m_Tracks[static_cast<size_t>(index)]);
    m_Current = index;
}

void CMusicPlaylist::StopAll()
{
    m_Current = -1;
    m_Playing = false;
    IGameSounds* sounds = CGameServices::GetSounds();
    if (!sounds)
        return;
    for (const std::string& track : m_Tracks)
    {
        if (sounds->IsPlaying(track))
            CGameServices::StopSound(track);
    }
}

void CMusicPlaylist::KeepPlaying()
{
    if (!m_Playing || m_Current < 0 || static_cast<size_t>(m_Current) >= m_Tracks.size())
        return;
    IGameSounds* sounds = CGameServices::GetSounds();
    // Passing the ended track's index rules out a repeat.
    if (sounds && !sounds->IsPlaying(m_Tracks[static_cast<size_t>(m_Current)]))
        PlayNext(m_Current);
}
