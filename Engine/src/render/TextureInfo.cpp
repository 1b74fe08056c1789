/*
 * Hands a record's device texture back before its pixels are freed.
 */
#include "render/TextureInfo.h"

#include "platform/RenderDevice.h"

namespace TVZ
{
STextureInfo::~STextureInfo()
{
    ReleaseDeviceTexture(*this);
}
} // namespace TVZ
