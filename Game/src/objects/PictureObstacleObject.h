#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

#include <string>

// An obstacle shown by one picture in the container (a pit, a prickly bush, a foot trap, ...).
class CPictureObstacleObject : public CObstacleObject
{
public:
    // The picture.
    void Load(const pugi::xml_node& node) override;

    // The picture's file.
    virtual std::string GetPicturePath() const = 0;
    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

protected:
    using CObstacleObject::CObstacleObject;

    // "images/elements/<skin>/obstacles/<name>.png".
    std::string SkinPicture(const char* name) const;

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
};
