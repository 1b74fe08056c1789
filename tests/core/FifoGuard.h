#pragma once

// FIFOs for the tests of hostile folders, and a guard that lets go whoever waits on one: after
// its patience it opens the FIFOs' other ends, so that a test of code that should never wait
// fails (Released) instead of hanging for ever.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fixtures
{
inline void MakeFifo(const std::string& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

class FifoGuard
{
public:
    explicit FifoGuard(std::vector<std::string> paths, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : m_Paths(std::move(paths)), m_Thread([this, patience] { Watch(patience); })
    {
    }
    ~FifoGuard() { Stop(); }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Ends the watch; true when something waited on a FIFO longer than the patience.
    bool Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopped = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
        for (int fd : m_HeldReaders)
            ::close(fd);
        m_HeldReaders.clear();
        return m_Released;
    }

private:
    void Watch(std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Wake.wait_for(lock, patience, [this] { return m_Stopped; }))
            return;
        m_Released = true;
        // Readers waiting for a writer get one and read the end; writers waiting for a reader get
        // one that stays open until the guard stops.
        while (!m_Wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_Stopped; }))
        {
            for (const std::string& path : m_Paths)
            {
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
                if (m_HeldReaders.size() < m_Paths.size())
                {
                    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (reader >= 0)
                        m_HeldReaders.push_back(reader);
                }
            }
        }
    }

    std::vector<std::string> m_Paths;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopped = false;
    std::atomic<bool> m_Released{false};
    std::vector<int> m_HeldReaders;
    std::thread m_Thread;
};
} // namespace fixtures
