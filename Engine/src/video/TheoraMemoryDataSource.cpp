/*
 * Serves reads from one owned block of bytes through a position kept between 0 and the size. A
 * read copies at most what is left and moves the position on; a null block counts as size 0, so
 * reading it returns 0.
 */
#include "video/TheoraMemoryDataSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace TVZ::tarvel::ui
{
// m_Size is declared before m_Data, so the null test runs before the pointer is moved away.
TheoraMemoryDataSource::TheoraMemoryDataSource(std::unique_ptr<unsigned char[]> data, std::size_t size)
    : m_Size(data ? size : 0)
    , m_Data(std::move(data))
{
}

TheoraMemoryDataSource::TheoraMemoryDataSource(const std::vector<unsigned char>& data)
    : TheoraMemoryDataSource(data.data(), data.size())
{
}

TheoraMemoryDataSource::TheoraMemoryDataSource(const void* data, std::size_t size)
    : m_Size(data ? size : 0)
{
    if (m_Size)
    {
        m_Data = std::make_unique<unsigned char[]>(m_Size);
        std::memcpy(m_Data.get(), data, m_Size);
    }
}

int TheoraMemoryDataSource::read(void* output, int bytes)
{
    if (!output || bytes <= 0 || m_Position >= m_Size)
        return 0;
    std::size_t n = std::min(static_cast<std::size_t>(bytes), m_Size - m_Position);
    std::memcpy(output, m_Data.get() + m_Position, n);
    m_Position += n;
    return static_cast<int>(n);
}

std::string TheoraMemoryDataSource::repr()
{
    return {};
}

void TheoraMemoryDataSource::seek(std::uint64_t position)
{
    // A position past the end lands on the end, where the next read returns 0.
    m_Position = static_cast<std::size_t>(std::min<std::uint64_t>(position, m_Size));
}

std::uint64_t TheoraMemoryDataSource::size()
{
    return m_Size;
}

std::uint64_t TheoraMemoryDataSource::tell()
{
    return m_Position;
}
} // namespace TVZ::tarvel::ui
