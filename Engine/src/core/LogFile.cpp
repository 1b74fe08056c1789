/*
 * Keeps one log stream behind a mutex, so lines from several threads do not mix and closing cannot
 * happen during a write.
 */
#include "core/LogFile.h"

#include "core/FileSystem.h"

namespace TVZ
{
CLogFile::~CLogFile()
{
    Close();
}

bool CLogFile::Open(IFileSystem& files, const std::string& name)
{
    // Opened before the lock is taken, so writers do not wait for the disk. If opening fails, the
    // earlier log is still closed and logging stops.
    std::FILE* file = files.OpenFile(name, "w");
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File)
        std::fclose(m_File);
    m_File = file;
    return m_File != nullptr;
}

bool CLogFile::Open(const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "w");
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File)
        std::fclose(m_File);
    m_File = file;
    return m_File != nullptr;
}

void CLogFile::WriteLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_File)
        return;
    std::fwrite(line.data(), 1, line.size(), m_File);
    std::fputc('\n', m_File);
    // Flushing each line hands it to the system at once, so it survives a crash of the program.
    std::fflush(m_File);
}

void CLogFile::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
}

bool CLogFile::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File != nullptr;
}
} // namespace TVZ
