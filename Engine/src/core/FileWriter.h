#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace TVZ
{
// Runs file jobs (writes of whole files, with the disk's waits) on a thread of its own, in the
// order given, so that the frame that asks for a save does not wait for the disk. A job for a
// target whose former job has not started yet takes that job's place: only the newest state of
// a file is written. The thread starts with the first job and ends with Stop (or the writer).
class CFileWriter
{
public:
    using Job = std::function<void()>;

    CFileWriter() = default;
    ~CFileWriter();
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    // Queues the job of a target (a name that tells the files it writes).
    void Submit(const std::string& target, Job job);
    // Waits until every job given so far has run.
    void Finish();
    // Finish, then ends the thread.
    void Stop();
    // Jobs waiting or running.
    size_t GetPending() const;

private:
    void Run();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::pair<std::string, Job>> m_Jobs;
    bool m_Running = false; // a job is running
    bool m_Stopping = false;
    std::thread m_Thread;
};
} // namespace TVZ
