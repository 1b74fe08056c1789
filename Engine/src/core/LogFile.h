#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace TVZ
{
class IFileSystem;

// The optional log file ("log.txt" when "use_log" is true): one flushed line per call.
class CLogFile
{
public:
    CLogFile() = default;
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Opens (and truncates) the file through the file system's OpenFile: the name goes through
    // the edition map and is relative to the current folder. True when it opened.
    bool Open(IFileSystem& files, const std::string& name);
    // The same without a file system (the name as given).
    bool Open(const std::string& name);
    // Writes the text and a line feed and flushes; nothing when the log is closed.
    void WriteLine(const std::string& line);
    void Close();
    bool IsOpen() const;

private:
    std::FILE* m_File = nullptr;
    mutable std::mutex m_Mutex;
};
} // namespace TVZ
