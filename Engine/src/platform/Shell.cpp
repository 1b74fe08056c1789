/*
 * Starts outside programs with posix_spawnp, either left running or waited for. OpenLink checks
 * the link, starts xdg-open and keeps its process id in g_Children, which the next OpenLink clears
 * of ended processes. RunAndWait collects its own child before it returns, so that child never
 * enters the list.
 */
#include "platform/Shell.h"

#include "core/Console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace TVZ
{
namespace
{
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Browsers started earlier are reaped once they end, so no zombies pile up.
std::mutex g_ChildrenMutex;
std::vector<pid_t> g_Children;

void ReapFinishedChildren()
{
    std::lock_guard<std::mutex> lock(g_ChildrenMutex);
    // waitpid gives 0 while the child still runs. Its id (just reaped) or -1 (nothing to wait for)
    // both drop the entry.
    std::erase_if(g_Children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
} // namespace

bool IsWebLink(const std::string& link)
{
    std::string rest;
    if (StartsWithNoCase(link, "http://"))
        rest = link.substr(7);
    else if (StartsWithNoCase(link, "https://"))
        rest = link.substr(8);
    else
        return false;
    if (rest.empty())
        return false;
    return std::none_of(link.begin(), link.end(), [](char c) {
        // As a signed char, a byte from 0x80 up would be negative and count as a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool OpenLink(const std::string& link)
{
    if (!IsWebLink(link))
    {
        PrintError("Not a web link, not opened: %s", link.c_str());
        return false;
    }
    ReapFinishedChildren();
    std::string program = "xdg-open";
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means that the process was started; how xdg-open ends is not looked at. The error
    // number is returned, not left in errno.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0)
    {
        PrintError("Cannot start xdg-open: %s", std::strerror(result));
        return false;
    }
    std::lock_guard<std::mutex> lock(g_ChildrenMutex);
    g_Children.push_back(pid);
    return true;
}

int RunAndWait(const std::vector<std::string>& command)
{
    if (command.empty() || command.front().empty())
    {
        PrintError("No program to start");
        return -1;
    }
    // argv points into these writable copies, so the words must stay unchanged until the spawn is
    // done.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, words.front().c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0)
    {
        PrintError("Cannot start %s: %s", words.front().c_str(), std::strerror(result));
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            PrintError("Lost the program %s: %s", words.front().c_str(), std::strerror(errno));
            return -1;
        }
    }
    if (!WIFEXITED(status))
    {
        PrintError("The program %s did not end normally", words.front().c_str());
        return -1;
    }
    return WEXITSTATUS(status);
}
} // namespace TVZ
