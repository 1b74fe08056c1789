#pragma once

#include <memory>

namespace TVZ
{
// The result of a whole-file read. The holder owns the bytes; on failure data is null and size 0.
struct SFileData
{
    std::unique_ptr<unsigned char[]> data;
    int size = 0;
    bool failed = true;
};
} // namespace TVZ
