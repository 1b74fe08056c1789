/*
 * Gathers console lines through a plain function, which cannot carry an object, so the lines live
 * in one list for the whole file, guarded by a mutex. Captures must not overlap: creating one
 * clears the shared list, and destroying one removes the sink.
 */
#include "ConsoleCapture.h"

#include "core/Console.h"

#include <algorithm>
#include <mutex>

namespace
{
std::mutex g_Mutex;
std::vector<std::string> g_Lines;

void Sink(const char* line)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Lines.emplace_back(line);
}
} // namespace

ConsoleCapture::ConsoleCapture()
{
    Clear();
    TVZ::SetConsoleSink(&Sink);
}

ConsoleCapture::~ConsoleCapture()
{
    TVZ::SetConsoleSink(nullptr);
}

std::vector<std::string> ConsoleCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Lines;
}

bool ConsoleCapture::Contains(const std::string& line) const
{
    // Lines returns a copy, so the search runs without holding the lock.
    auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool ConsoleCapture::HasErrors() const
{
    auto lines = Lines();
    // Searching back from position 0 matches only at the line's start.
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; });
}

int ConsoleCapture::ErrorCount() const
{
    auto lines = Lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; }));
}

void ConsoleCapture::Clear()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Lines.clear();
}
