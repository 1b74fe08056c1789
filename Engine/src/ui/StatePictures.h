#pragma once

#include "ui/ImageWidget.h"
#include "ui/OwnedChild.h"

#include <span>

namespace TVZ::tarvel::ui
{
// The pictures of a button's or checkbox's states, one owned child per state.
using StatePictures = std::span<COwnedChild<CImageWidget>>;

// Gives every state picture the size (a nine-slice picture may grow to its texture).
inline void SetPicturesSize(StatePictures pictures, const TVZ::Vector& size)
{
    for (COwnedChild<CImageWidget>& picture : pictures)
        if (picture)
            picture->SetSize(size);
}

// Switches nine-slice drawing on or off for every state picture.
inline void SetPicturesScale9(StatePictures pictures, bool scale9)
{
    for (COwnedChild<CImageWidget>& picture : pictures)
        if (picture)
            picture->SetScale9(scale9);
}
} // namespace TVZ::tarvel::ui
