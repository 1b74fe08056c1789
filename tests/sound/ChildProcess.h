/*
 * Starts the running test program again with a filter for one test and a merged environment, waits
 * for it and turns its end into a number. A second helper reads a whole file, such as the captured
 * output, into a string.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

// Runs one disabled test of this program in a child process with its own environment
// (OpenAL reads its driver settings once per process). Returns the exit code; the child's
// output goes to the given file.
inline int RunTestInChild(const std::string& test, const std::map<std::string, std::string>& env, const std::string& output)
{
    char self[4096] = {};
    // readlink adds no terminator; the byte held back stays zero and ends the path.
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return -1;
    std::vector<std::string> args = {self, "--gtest_filter=" + test, "--gtest_also_run_disabled_tests"};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
    {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        // Overridden keys are left out so that none appears twice: with A=2 in env, an inherited
        // A=1 is skipped and A=2 is appended below.
        if (!env.count(key))
            vars.push_back(entry);
    }
    for (const auto& [key, value] : env)
        vars.push_back(key + "=" + value);
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list ends with a null pointer, as does envp.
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
    // Must follow the open: descriptor 2 copies whatever 1 is at that moment, so both streams
    // reach the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // An exit with code 3 gives 3; a child ended by a signal gives -1, like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
