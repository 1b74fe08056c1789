#include "ConsoleCapture.h"

#include "core/FileWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace TVZ;

namespace
{
// Holds the writer's thread in a job until the test opens it.
class CGate
{
public:
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Entered = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open; });
    }
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Entered = false;
    bool m_Open = false;
};

// What the jobs did, in the order they did it (jobs run on one thread, one after the other).
struct SLog
{
    std::mutex mutex;
    std::vector<std::string> done;
    std::vector<std::thread::id> threads;
    void Add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        done.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
};
} // namespace

TEST(FileWriter, JobsRunInTheirOrderOnAThreadOfTheirOwn)
{
    CFileWriter writer;
    SLog log;
    for (const char* target : {"list", "slot 0", "slot 1"})
        writer.Submit(target, [&log, target] { log.Add(target); });
    writer.Finish();
    EXPECT_EQ(log.done, (std::vector<std::string>{"list", "slot 0", "slot 1"}));
    for (const std::thread::id& id : log.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(writer.GetPending(), 0u);
}

// While a slow write runs, the saves pile up: of a target only the newest state is written, in
// the place of the first one that waited.
TEST(FileWriter, AWaitingJobOfATargetGivesWayToTheNewerOne)
{
    CFileWriter writer;
    SLog log;
    CGate gate;
    writer.Submit("slot 0", [&] {
        gate.Wait();
        log.Add("slot 0, first");
    });
    gate.WaitUntilEntered(); // running: a newer job of its target waits behind it
    writer.Submit("slot 0", [&] { log.Add("slot 0, second"); });
    writer.Submit("list", [&] { log.Add("list"); });
    writer.Submit("slot 0", [&] { log.Add("slot 0, third"); });
    EXPECT_EQ(writer.GetPending(), 3u);
    gate.Open();
    writer.Finish();
    EXPECT_EQ(log.done, (std::vector<std::string>{"slot 0, first", "slot 0, third", "list"}));
}

TEST(FileWriter, AFailingJobIsReportedAndTheNextOnesRun)
{
    ConsoleCapture console;
    CFileWriter writer;
    SLog log;
    writer.Submit("a", [] { throw std::runtime_error("disk gone"); });
    writer.Submit("b", [&] { log.Add("b"); });
    writer.Finish();
    EXPECT_EQ(log.done, std::vector<std::string>{"b"});
    EXPECT_TRUE(console.HasErrors());
}

// Stop writes what waits and ends the thread; a later job starts it again.
TEST(FileWriter, StopWritesWhatWaitsAndTheWriterCanStartAgain)
{
    CFileWriter writer;
    SLog log;
    CGate gate;
    writer.Submit("a", [&] {
        gate.Wait();
        log.Add("a");
    });
    writer.Submit("b", [&] { log.Add("b"); });
    std::thread opener([&] {
        gate.WaitUntilEntered();
        gate.Open();
    });
    writer.Stop();
    opener.join();
    EXPECT_EQ(log.done, (std::vector<std::string>{"a", "b"}));
    writer.Submit("c", [&] { log.Add("c"); });
    writer.Stop();
    EXPECT_EQ(log.done.back(), "c");
    writer.Finish(); // nothing waits: returns at once
}
