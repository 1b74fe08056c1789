#pragma once

#include "core/Vector.h"
#include "ui/BaseWidgetEvent.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace TVZ
{
class IFileSystem;
}

namespace TVZ::tarvel::helpers
{
// One recorded input event.
struct SReplayEvent
{
    enum EKind
    {
        KIND_MOVE = 0,
        KIND_UP = 1,
        KIND_DOWN = 2,
        KIND_PAUSE = 3
    };

    int kind = KIND_MOVE;
    float sleep = 0.0f; // seconds, pauses only
    int button = 0;     // 0 left, 2 right; presses and releases
    TVZ::Vector position;

    bool operator==(const SReplayEvent& other) const = default;
};

// Records the pointer input of a stretch of play (moves, presses, releases and the pauses
// between them) and feeds a recording back as if the player moved the mouse. Replay file:
// <replay><event type="..." mouse_x="..." mouse_y="..." sleep="..." button="..."/>...</replay>.
class CReplayHelper
{
public:
    using MoveCallback = std::function<ui::ReturnCodes(const TVZ::Vector& position)>;
    using ButtonCallback = std::function<ui::ReturnCodes(const TVZ::Vector& position, int button)>;

    static CReplayHelper& GetInstance();

    CReplayHelper() = default;
    virtual ~CReplayHelper() = default;

    virtual MoveCallback GetMoveCallback() const { return m_MoveCallback; }
    virtual void SetMoveCallback(MoveCallback callback) { m_MoveCallback = std::move(callback); }
    virtual ButtonCallback GetDownCallback() const { return m_DownCallback; }
    virtual void SetDownCallback(ButtonCallback callback) { m_DownCallback = std::move(callback); }
    virtual ButtonCallback GetUpCallback() const { return m_UpCallback; }
    virtual void SetUpCallback(ButtonCallback callback) { m_UpCallback = std::move(callback); }

    // While recording: a pause of the time since the last event, then the event.
    void RecordMove(const TVZ::Vector& position);
    void RecordDown(const TVZ::Vector& position, int button);
    void RecordUp(const TVZ::Vector& position, int button);

    // Recording: the pause grows. Replaying: at most one pause and one pointer event per frame.
    void Update(float dt);

    // While recording: writes the replay file (through the file system's write) and stops recording.
    void Save(const std::string& path);

    // Starts a new recording (any replay stops).
    void StartRecording();
    void StopRecording() { m_Recording = false; }
    // Reads a replay file into the playback queue; false (with an error line) when it cannot be read.
    bool Load(const std::string& path);
    // Plays the loaded events from the start of the queue.
    void StartReplay();

    bool IsRecording() const { return m_Recording; }
    bool IsReplaying() const { return m_Replaying; }
    const std::vector<SReplayEvent>& GetRecorded() const { return m_Recorded; }
    const std::deque<SReplayEvent>& GetQueue() const { return m_Queue; }

    // The replay file's text of a list of events, and the events of a text.
    static std::string ToXml(const std::vector<SReplayEvent>& events);
    static bool FromXml(const std::string& text, std::deque<SReplayEvent>& events);

    // The file system Save and Load use (the application's when none is set).
    void SetFileSystem(TVZ::IFileSystem* files) { m_Files = files; }

private:
    void Record(int kind, const TVZ::Vector& position, int button);
    void EndReplay();
    void Dispatch(const SReplayEvent& event);
    TVZ::IFileSystem* Files() const;

    std::vector<SReplayEvent> m_Recorded;
    std::deque<SReplayEvent> m_Queue;
    bool m_Recording = false;
    float m_GapTimer = 0.0f;
    MoveCallback m_MoveCallback;
    ButtonCallback m_DownCallback;
    ButtonCallback m_UpCallback;
    bool m_Replaying = false;
    float m_PlaybackTimer = 0.0f;
    TVZ::IFileSystem* m_Files = nullptr;
};
} // namespace TVZ::tarvel::helpers
