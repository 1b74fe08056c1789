/*
 * Runs queued jobs one at a time on a worker thread that the first Submit starts. m_Mutex guards
 * the queue and both flags; m_Wake tells the worker of a job or a stop, and m_Idle tells Finish
 * and Stop that nothing waits or runs.
 */
#include "core/FileWriter.h"

#include "core/Console.h"

#include <algorithm>
#include <exception>

namespace TVZ
{
CFileWriter::~CFileWriter()
{
    Stop();
}

void CFileWriter::Submit(const std::string& target, Job job)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto waiting = std::find_if(m_Jobs.begin(), m_Jobs.end(), [&](const auto& queued) { return queued.first == target; });
    if (waiting != m_Jobs.end())
        waiting->second = std::move(job);
    else
        m_Jobs.emplace_back(target, std::move(job));
    // After Stop the thread is no longer joinable, so a later Submit starts a new one.
    if (!m_Thread.joinable())
    {
        m_Stopping = false;
        m_Thread = std::thread([this] { Run(); });
    }
    m_Wake.notify_one();
}

void CFileWriter::Finish()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A job must not call this or Stop: m_Running stays true until the job returns, so the wait
    // would never end.
    m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Running; });
}

void CFileWriter::Stop()
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Running; });
        m_Stopping = true;
    }
    m_Wake.notify_one();
    if (m_Thread.joinable())
        m_Thread.join();
}

size_t CFileWriter::GetPending() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Jobs.size() + (m_Running ? 1 : 0);
}

void CFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
        if (m_Jobs.empty())
            return; // stopping, with nothing left
        Job job = std::move(m_Jobs.front().second);
        m_Jobs.pop_front();
        m_Running = true;
        // Unlocked while the job runs, so Submit does not wait for the disk.
        lock.unlock();
        try
        {
            job();
        }
        catch (const std::exception& error)
        {
            PrintError("A file was not written: %s", error.what());
        }
        lock.lock();
        m_Running = false;
        if (m_Jobs.empty())
            m_Idle.notify_all();
    }
}
} // namespace TVZ
