#pragma once

#include <string>

// A stand-in "xdg-open" put first on PATH while it lives: it writes each argument it is given
// on a line of a file, so a test sees what would have been opened.
class FakeOpener
{
public:
    FakeOpener();
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // What the fake was given (waits a bounded time for it to have run); empty when never called.
    std::string Arguments() const;
    bool Called() const;

private:
    std::string m_Dir;
    std::string m_Out;
    std::string m_OldPath;
};
