#pragma once

#include <string>
#include <vector>

// Collects the console lines printed while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& line) const;
    bool HasErrors() const; // any line starting with "ERROR: "
    int ErrorCount() const; // the lines starting with "ERROR: "
    void Clear();
};
