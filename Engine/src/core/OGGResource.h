#pragma once

#include "core/Resource.h"

namespace TVZ
{
// A compressed Ogg Vorbis file; the sound system decodes it from the bytes.
class COGGResource : public IResource
{
public:
    // Runs after the bytes were read (for example to check the stream); its result is Load's.
    using LoadHook = bool (*)(COGGResource& resource);

    bool Load(IFileSystem* files, const std::string& path) override;

    static void SetLoadHook(LoadHook hook);
};
} // namespace TVZ
