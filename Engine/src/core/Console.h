#pragma once

// The diagnostic console is the process's standard error. Notes are white, errors red with
// "ERROR: ", timing notes green; the colours are ANSI escapes when standard error is a terminal.
namespace TVZ
{
enum ConsoleColor
{
    CONSOLE_GREEN = 10,
    CONSOLE_RED = 12,
    CONSOLE_WHITE = 15
};

// A note: white text, the message, a line feed.
void PrintNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An error: red "ERROR: ", the message, a line feed, then back to white.
void PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line in the given colour, then back to white (the level loader's timing lines).
void PrintColored(int color, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sets the console's text colour (10, 12 or 15); nothing is printed on a non-terminal.
void SetConsoleColor(int color);

// Tests capture the console: every line also goes to this function while it is set.
using ConsoleSink = void (*)(const char* line);
void SetConsoleSink(ConsoleSink sink);
} // namespace TVZ
