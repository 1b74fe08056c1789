#pragma once

#include "render/AtlasFrame.h"

#include <map>
#include <string>

namespace TVZ
{
class CResourceManager;
class IFileSystem;

// The frames of every atlas description in the atlas folder, by image id. Ids are global: a
// later description (in the folder's sorted listing) replaces an earlier frame of the same id.
class CAtlasManager
{
public:
    // Reads every description ("*.xml", extension compared exactly) of the folder through the
    // default resource cache and its file system.
    void LoadAtlases(const std::string& folder);
    void LoadAtlases(const std::string& folder, IFileSystem& files, CResourceManager& cache);

    // Adds the frames of one description.
    void LoadAtlas(const std::string& folder, const std::string& path, const std::string& atlasName);
    void LoadAtlas(const std::string& folder, const std::string& path, const std::string& atlasName,
                   CResourceManager& cache);

    // The frame of an image id, or null.
    const SAtlasFrame* FindFrame(const std::string& id) const;
    const std::map<std::string, SAtlasFrame>& GetFrames() const { return m_Frames; }

    std::map<std::string, SAtlasFrame> m_Frames;
};
} // namespace TVZ
