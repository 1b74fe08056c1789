/*
 * Records pointer input as a flat list in which a pause precedes each pointer event, and plays
 * such a list back through callbacks. StartRecording, the Record calls and Update build
 * m_Recorded, and Save writes it out as XML. Load fills the separate m_Queue, which StartReplay
 * and Update then consume from the front, so a replay uses its events up and needs another Load to
 * run again. Recording and replaying exclude each other, since starting either one clears the
 * other's flag. Update must run once a frame, as it measures the gaps in one mode and waits them
 * out in the other.
 */
#include "helpers/ReplayHelper.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/NumberText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace TVZ::tarvel::helpers
{
namespace
{
// A float attribute as written ("%.9g"); what does not read, or is not finite, is 0.
float ReadFloat(const pugi::xml_node& node, const char* name)
{
    const float value = TVZ::ParseFloatText(node.attribute(name).value());
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

// The instance is made on the first call and is never deleted, so no destructor runs for it at
// program exit.
CReplayHelper& CReplayHelper::GetInstance()
{
    static CReplayHelper* instance = new CReplayHelper();
    return *instance;
}

// Outside a recording the input is dropped. The pause is stored even when the gap is 0, so every
// recorded pointer event follows exactly one pause.
void CReplayHelper::Record(int kind, const TVZ::Vector& position, int button)
{
    if (!m_Recording)
        return;
    SReplayEvent pause;
    pause.kind = SReplayEvent::KIND_PAUSE;
    pause.sleep = m_GapTimer;
    m_Recorded.push_back(pause);
    m_GapTimer = 0.0f;
    SReplayEvent event;
    event.kind = kind;
    event.position = position;
    // A move has no button, and ToXml writes none for it, so 0 matches what FromXml starts from.
    event.button = kind == SReplayEvent::KIND_MOVE ? 0 : button;
    m_Recorded.push_back(event);
}

void CReplayHelper::RecordMove(const TVZ::Vector& position)
{
    Record(SReplayEvent::KIND_MOVE, position, 0);
}

void CReplayHelper::RecordDown(const TVZ::Vector& position, int button)
{
    Record(SReplayEvent::KIND_DOWN, position, button);
}

void CReplayHelper::RecordUp(const TVZ::Vector& position, int button)
{
    Record(SReplayEvent::KIND_UP, position, button);
}

// Recording is tested first, so playback never advances while input is being captured.
void CReplayHelper::Update(float dt)
{
    if (m_Recording)
    {
        m_GapTimer += dt;
        return;
    }
    if (!m_Replaying)
        return;
    m_PlaybackTimer += dt;
    // The end is noticed on a frame that finds the queue empty, so after a final pointer event the
    // replay still counts as running until the next Update.
    if (m_Queue.empty())
    {
        EndReplay();
        return;
    }
    if (m_Queue.front().kind == SReplayEvent::KIND_PAUSE)
    {
        if (m_PlaybackTimer < m_Queue.front().sleep)
            return;
        // Only the pause is taken off and the rest is carried over, which keeps a long replay from
        // drifting. With a pause of 0.5 and frames of 0.2, the timer reaches 0.6 on the third
        // frame, the event fires and 0.1 counts towards the next pause.
        m_PlaybackTimer -= m_Queue.front().sleep;
        m_Queue.pop_front();
        if (m_Queue.empty())
        {
            EndReplay();
            return;
        }
        // A second pause waits for the next frame.
        if (m_Queue.front().kind == SReplayEvent::KIND_PAUSE)
            return;
    }
    // Copied before the pop, because a reference to the front would dangle once the element is
    // removed.
    const SReplayEvent event = m_Queue.front();
    m_Queue.pop_front();
    Dispatch(event);
}

void CReplayHelper::Dispatch(const SReplayEvent& event)
{
    switch (event.kind)
    {
    case SReplayEvent::KIND_MOVE:
        // The stored mouse position is moved before the callback runs, so code that reads it from
        // there during the callback sees the replayed place.
        if (g_Application)
            g_Application->m_InputState.m_MousePosition = TVZ::Vector(event.position.x, event.position.y, 0.0f);
        if (m_MoveCallback)
            m_MoveCallback(event.position);
        break;
    case SReplayEvent::KIND_DOWN:
        if (m_DownCallback)
            m_DownCallback(event.position, event.button);
        break;
    case SReplayEvent::KIND_UP:
        if (m_UpCallback)
            m_UpCallback(event.position, event.button);
        break;
    // An unknown kind is consumed without effect.
    default:
        break;
    }
}

void CReplayHelper::EndReplay()
{
    m_Replaying = false;
    TVZ::PrintNote("End replay");
}

void CReplayHelper::Save(const std::string& path)
{
    if (!m_Recording)
        return;
    const std::string text = ToXml(m_Recorded);
    // Without a file system only an error is printed; the recording still ends, and m_Recorded
    // stays available through GetRecorded.
    if (TVZ::IFileSystem* files = Files())
        files->WriteFile(path, text.data(), text.size());
    else
        TVZ::PrintError("Cannot write file - %s", path.c_str());
    m_Recording = false;
}

void CReplayHelper::StartRecording()
{
    m_Replaying = false;
    m_Recorded.clear();
    m_GapTimer = 0.0f;
    m_Recording = true;
}

bool CReplayHelper::Load(const std::string& path)
{
    TVZ::IFileSystem* files = Files();
    TVZ::SFileData file = files ? files->ReadFile(path) : TVZ::SFileData();
    // Parsed into a local list first, so a failed load leaves the current queue untouched.
    std::deque<SReplayEvent> events;
    if (file.failed || !file.data ||
        !FromXml(std::string(reinterpret_cast<const char*>(file.data.get()), static_cast<size_t>(file.size)), events))
    {
        TVZ::PrintError("Cannot load replay - %s", path.c_str());
        return false;
    }
    m_Queue = std::move(events);
    return true;
}

// The timer restarts at 0 but the queue is left as it is. With nothing loaded, the first Update
// ends the replay.
void CReplayHelper::StartReplay()
{
    m_Recording = false;
    m_PlaybackTimer = 0.0f;
    m_Replaying = true;
}

// Floats are written with nine significant digits, enough for a float to read back unchanged. The
// z of a position is not stored, and FromXml sets it to 0.
std::string CReplayHelper::ToXml(const std::vector<SReplayEvent>& events)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("replay");
    for (const SReplayEvent& event : events)
    {
        pugi::xml_node node = root.append_child("event");
        node.append_attribute("type").set_value(TVZ::FormatInt(event.kind).c_str());
        node.append_attribute("mouse_x").set_value(TVZ::FormatFloat9(event.position.x).c_str());
        node.append_attribute("mouse_y").set_value(TVZ::FormatFloat9(event.position.y).c_str());
        node.append_attribute("sleep").set_value(TVZ::FormatFloat9(event.sleep).c_str());
        // Not in the first replays: without it a loaded press is a left one.
        if (event.kind == SReplayEvent::KIND_UP || event.kind == SReplayEvent::KIND_DOWN)
            node.append_attribute("button").set_value(TVZ::FormatInt(event.button).c_str());
    }
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

// Appends to the given list. It fails only when the text is not valid XML or has no "replay" root;
// a root without events is a valid empty replay.
bool CReplayHelper::FromXml(const std::string& text, std::deque<SReplayEvent>& events)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return false;
    pugi::xml_node root = document.child("replay");
    if (!root)
        return false;
    for (pugi::xml_node node = root.child("event"); node; node = node.next_sibling("event"))
    {
        SReplayEvent event;
        event.kind = TVZ::ParseIntText(node.attribute("type").value());
        if (event.kind < SReplayEvent::KIND_MOVE || event.kind > SReplayEvent::KIND_PAUSE)
        {
            TVZ::PrintError("Replay event of an unknown type %d is skipped", event.kind);
            continue;
        }
        event.position = TVZ::Vector(ReadFloat(node, "mouse_x"), ReadFloat(node, "mouse_y"), 0.0f);
        // A negative pause would add time to the playback timer when subtracted and so cut later
        // pauses short.
        event.sleep = std::max(0.0f, ReadFloat(node, "sleep"));
        event.button = TVZ::ParseIntText(node.attribute("button").value());
        events.push_back(event);
    }
    return true;
}

// A file system set by SetFileSystem wins over the application's; the result is null when there is
// neither.
TVZ::IFileSystem* CReplayHelper::Files() const
{
    if (m_Files)
        return m_Files;
    return g_Application ? g_Application->m_FileSystem : nullptr;
}
} // namespace TVZ::tarvel::helpers
