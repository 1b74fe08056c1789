/*
 * Loads the bytes through IResource, then lets the one process-wide hook, if set, accept or refuse
 * the resource.
 */
#include "core/OGGResource.h"

#include <atomic>

namespace TVZ
{
namespace
{
std::atomic<COGGResource::LoadHook> g_Hook{nullptr};
}

bool COGGResource::Load(IFileSystem* files, const std::string& path)
{
    if (!IResource::Load(files, path))
        return false;
    if (LoadHook hook = g_Hook.load())
        return hook(*this);
    return true;
}

void COGGResource::SetLoadHook(LoadHook hook)
{
    g_Hook.store(hook);
}
} // namespace TVZ
