#pragma once

#include "objects/BasePathObject.h"

namespace TVZ::tarvel::ui
{
class CImageWidget;
}

// A pile a worker fetches (food, wood, stone, ...): one picture; a click orders a worker to take
// it; once taken it fades away and its gives are handed out when the worker is home.
class CSimpleResourceObject : public CBasePathObject
{
public:
    // The picture, in the container.
    void Load(const pugi::xml_node& node) override;
    // An order to take the resource (kind 0) for a worker.
    bool OnClick() override;
    void OnWorkComplete() override;
    // Blocks the road until it is taken.
    bool IsBlocking() override { return !IsTaked(); }

    // The picture's file.
    virtual std::string GetPicturePath() const = 0;
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

protected:
    // "images/elements/<skin>/resources/<name>.png".
    std::string SkinPicture(const char* name) const;

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
};
