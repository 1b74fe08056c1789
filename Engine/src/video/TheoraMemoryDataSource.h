#pragma once

#include "video/TheoraDataSource.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace TVZ::tarvel::ui
{
// A video file held whole in memory; the bytes are owned and freed with the source.
// Reads and seeks stay within the bytes.
class TheoraMemoryDataSource : public TheoraDataSource
{
public:
    // Takes the bytes of a whole-file read (for example an SFileData's data and size).
    TheoraMemoryDataSource(std::unique_ptr<unsigned char[]> data, std::size_t size);
    explicit TheoraMemoryDataSource(const std::vector<unsigned char>& data);
    // Copies the bytes.
    TheoraMemoryDataSource(const void* data, std::size_t size);
    ~TheoraMemoryDataSource() override = default;

    int read(void* output, int bytes) override;
    std::string repr() override;
    void seek(std::uint64_t position) override;
    std::uint64_t size() override;
    std::uint64_t tell() override;

private:
    std::size_t m_Size = 0;
    std::size_t m_Position = 0;
    std::unique_ptr<unsigned char[]> m_Data;
};
} // namespace TVZ::tarvel::ui
