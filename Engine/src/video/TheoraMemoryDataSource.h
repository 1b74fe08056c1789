#pragma once

#include "video/TheoraDataSource.h"

#include <cstddef>
#include <vector>

namespace TVZ::tarvel::ui
{
// A video file held whole in memory; the bytes are owned and freed with the source.
class TheoraMemoryDataSource : public TheoraDataSource
{
public:
    explicit TheoraMemoryDataSource(std::vector<unsigned char> data);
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
    std::vector<unsigned char> m_Data;
};
} // namespace TVZ::tarvel::ui
