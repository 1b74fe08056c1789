#pragma once

#include <cstdint>
#include <string>

// Where a video clip reads its Ogg bytes from. The clip owns its source.
class TheoraDataSource
{
public:
    virtual ~TheoraDataSource() = default;
    // Copies up to the byte count from the position on and moves it; 0 at the end.
    virtual int read(void* output, int bytes) = 0;
    // A name for messages.
    virtual std::string repr() = 0;
    // Moves the read position (a position past the end reads as the end).
    virtual void seek(std::uint64_t position) = 0;
    virtual std::uint64_t size() = 0;
    virtual std::uint64_t tell() = 0;
};
