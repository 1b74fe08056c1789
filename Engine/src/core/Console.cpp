/*
 * Formats printf-style messages and writes each as a line to standard error, coloured only on a
 * terminal. The Print functions differ just in colour and prefix: each expands its arguments with
 * Format and passes the text to Emit, which writes, flushes and gives the sink the line without
 * colour codes.
 */
#include "core/Console.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

namespace TVZ
{
namespace
{
// Atomic because SetConsoleSink stores it without taking the mutex.
std::atomic<ConsoleSink> g_Sink{nullptr};
std::mutex g_ConsoleMutex;

bool IsTerminal()
{
    // Asked once and kept for the rest of the run.
    static const bool terminal = isatty(fileno(stderr)) != 0;
    return terminal;
}

const char* Escape(int color)
{
    switch (color)
    {
    case CONSOLE_GREEN: return "\033[92m";
    case CONSOLE_RED: return "\033[91m";
    default: return "\033[97m";
    }
}

std::string Format(const char* format, va_list args)
{
    // vsnprintf uses up the list it is given, so measuring takes a copy and args stays fresh for
    // the writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative count is a formatting error, zero an empty message; both print as a line with
    // nothing after the prefix.
    if (n <= 0)
        return {};
    std::string text(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminating zero, which falls on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

// One whole line under the lock, so lines of two threads do not interleave.
void Emit(int color, const char* prefix, const std::string& message)
{
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    std::string line = std::string(prefix) + message;
    if (IsTerminal())
        std::fprintf(stderr, "%s%s\n%s", Escape(color), line.c_str(), color == CONSOLE_WHITE ? "" : Escape(CONSOLE_WHITE));
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // The sink runs with the mutex held, so it must not print through these functions: the mutex
    // is not recursive.
    if (ConsoleSink sink = g_Sink.load())
        sink(line.c_str());
}
} // namespace

void PrintNote(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = Format(format, args);
    va_end(args);
    Emit(CONSOLE_WHITE, "", message);
}

void PrintError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = Format(format, args);
    va_end(args);
    Emit(CONSOLE_RED, "ERROR: ", message);
}

void PrintColored(int color, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = Format(format, args);
    va_end(args);
    Emit(color, "", message);
}

void SetConsoleColor(int color)
{
    if (!IsTerminal())
        return;
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    std::fputs(Escape(color), stderr);
}

void SetConsoleSink(ConsoleSink sink)
{
    g_Sink.store(sink);
}
} // namespace TVZ
