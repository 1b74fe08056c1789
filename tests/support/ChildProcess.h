#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test, with its standard error collected.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess(); // kills the program if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program in a folder, with these variables added to (or, when empty,
    // removed from) the test's environment.
    bool Start(const std::string& program, const std::string& folder, const std::map<std::string, std::string>& env);
    // The same with arguments after the program's name.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               const std::map<std::string, std::string>& env);

    // Waits, at most the given seconds, until standard error holds the text.
    bool WaitForText(const std::string& text, double seconds);
    // Waits, at most the given seconds, for the program to end; its exit code, or -1.
    int Wait(double seconds);
    void Signal(int signal);

    std::string Errors(); // standard error so far
    bool Running() const { return m_Pid > 0; }

private:
    void Drain(int timeoutMs);

    pid_t m_Pid = -1;
    int m_ErrFd = -1;
    std::string m_Errors;
    int m_ExitCode = -1;
};

// Runs one disabled test of this program in a child process with its own environment (for
// state that a process sets up once: OpenAL's driver, the scenes manager's overlay). Returns
// the exit code; the child's output goes to the given file.
int RunTestInChild(const std::string& test, const std::map<std::string, std::string>& env, const std::string& output);

// The whole content of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);
