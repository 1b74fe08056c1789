/*
 * Starts programs with posix_spawn and follows them through a pipe on their standard error. Start
 * leaves a process id and the pipe's read end; WaitForText, Wait and Errors all read through
 * Drain, which appends to one growing text. Wait also reaps the process and clears the id, and the
 * destructor kills and reaps whatever is left. RunTestInChild works apart from the class: it runs
 * this same executable again and blocks until it ends.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

ChildProcess::~ChildProcess()
{
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGKILL);
        // Waiting after the kill reaps the process, so no zombie stays behind.
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_ErrFd >= 0)
        close(m_ErrFd);
}

bool ChildProcess::Start(const std::string& program, const std::string& folder, const std::map<std::string, std::string>& env)
{
    return Start(program, {}, folder, env);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const std::map<std::string, std::string>& env)
{
    // The map keeps one value for each name, so the caller's variables replace inherited ones
    // instead of appearing twice.
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : env)
    {
        if (value.empty())
            all.erase(key);
        else
            all[key] = value;
    }
    std::vector<std::string> entries;
    for (const auto& [key, value] : all)
        entries.push_back(key + "=" + value);
    // These pointers lead into the strings of entries, which must stay unchanged until the spawn.
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of started programs, apart from the copy made as
    // standard error. A stray write end elsewhere would hold back the end of file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The folder changes before the program is executed, so a relative program path is resolved
    // from there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int result = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end, or Drain would never see the end of file after the child
    // exits.
    close(pipeFds[1]);
    m_ErrFd = pipeFds[0];
    if (result != 0)
    {
        m_Pid = -1;
        return false;
    }
    return true;
}

void ChildProcess::Drain(int timeoutMs)
{
    if (m_ErrFd < 0)
        return;
    pollfd p{m_ErrFd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = read(m_ErrFd, buffer, sizeof(buffer));
    if (n > 0)
        m_Errors.append(buffer, static_cast<size_t>(n));
    else if (n == 0)
    {
        // A read of 0 bytes means that all write ends are closed; -1 then tells the callers that
        // no more text can come.
        close(m_ErrFd);
        m_ErrFd = -1;
    }
}

bool ChildProcess::WaitForText(const std::string& text, double seconds)
{
    const double end = Now() + seconds;
    while (m_Errors.find(text) == std::string::npos)
    {
        // Drain returns at once when the pipe is closed, so the loop has to end here too, not only
        // at the deadline.
        if (Now() > end || m_ErrFd < 0)
            return m_Errors.find(text) != std::string::npos;
        Drain(50);
    }
    return true;
}

int ChildProcess::Wait(double seconds)
{
    if (m_Pid <= 0)
        return m_ExitCode;
    const double end = Now() + seconds;
    while (Now() < end)
    {
        // Reading while waiting keeps the child from blocking on a full pipe and so never ending.
        Drain(20);
        int status = 0;
        const pid_t r = waitpid(m_Pid, &status, WNOHANG);
        if (r == m_Pid)
        {
            // A reaped id can be given to another process, so it is cleared before Signal or the
            // destructor could use it.
            m_Pid = -1;
            // Collects what is still in the pipe. The limit of 50 reads, each waiting at most 100
            // ms, matters when another process keeps the write end open.
            for (int i = 0; i < 50 && m_ErrFd >= 0; ++i)
                Drain(100);
            // Death by a signal is reported as 128 plus its number: SIGKILL, 9, gives 137.
            m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_ExitCode;
        }
    }
    return -1;
}

void ChildProcess::Signal(int signal)
{
    // The check matters because kill with -1 addresses every process the caller may signal.
    if (m_Pid > 0)
        kill(m_Pid, signal);
}

std::string ChildProcess::Errors()
{
    Drain(0);
    return m_Errors;
}

int RunTestInChild(const std::string& test, const std::map<std::string, std::string>& env, const std::string& output)
{
    char self[4096] = {};
    // readlink adds no terminator; the zeroed array and the byte held back provide it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return -1;
    std::vector<std::string> args = {self, "--gtest_filter=" + test, "--gtest_also_run_disabled_tests"};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
    {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        if (!env.count(key))
            vars.push_back(entry);
    }
    // Unlike in Start, an empty value here sets an empty variable and does not remove it.
    for (const auto& [key, value] : env)
        vars.push_back(key + "=" + value);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This must follow the opening of the file, since it copies descriptor 1. Both streams then
    // share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
