/*
 * Puts a shell script named xdg-open into a fresh temporary folder and that folder first on PATH,
 * so a program started by that name runs the script, whose list of arguments is then read back;
 * the destructor restores PATH and deletes the folder.
 */
#include "FakeOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

FakeOpener::FakeOpener()
{
    char pattern[] = "/tmp/tvz_opener_XXXXXX";
    m_Dir = mkdtemp(pattern);
    m_Out = m_Dir + "/args.txt";
    std::ofstream script(m_Dir + "/xdg-open");
    // Written beside, then renamed, so the file appears whole.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_Out << ".part'; done\n"
           << "mv '" << m_Out << ".part' '" << m_Out << "'\n";
    script.close();
    fs::permissions(m_Dir + "/xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_OldPath = path ? path : "";
    setenv("PATH", (m_Dir + ":" + m_OldPath).c_str(), 1);
}

FakeOpener::~FakeOpener()
{
    setenv("PATH", m_OldPath.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
}

std::string FakeOpener::Arguments() const
{
    // Waits at most about 10 seconds (1000 tries of 10 ms), as the script may run in another
    // process.
    for (int i = 0; i < 1000 && !fs::exists(m_Out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(m_Out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FakeOpener::Called() const
{
    // The .part file counts too, since it exists while the script is still writing.
    return fs::exists(m_Out) || fs::exists(m_Out + ".part");
}
