#pragma once

#include <string>
#include <vector>

namespace TVZ
{
class IResource;
class CResourceManager;
namespace tarvel::ui
{
class CBaseWidget;
}
} // namespace TVZ

class CField;

// The pictures a level shows only later: the further frames of its animations, the icons of what
// its objects need and give (the information panel's and the pop-ups'), and what its objects
// list as shown later (a building's further levels and their persons). They are read while the
// level's preloader shows and kept until the next level, so that no frame of play reads a file.
class CLevelPictures
{
public:
    CLevelPictures() = default;
    ~CLevelPictures();
    CLevelPictures(const CLevelPictures&) = delete;
    CLevelPictures& operator=(const CLevelPictures&) = delete;

    // Every frame of every sprite animation under the root; the icons of the five resources and
    // of the items that the field's objects need, give or stock; the pictures the objects list,
    // and those of the layouts they list (built once to find them).
    void Read(TVZ::tarvel::ui::CBaseWidget& root, const CField& field);
    // Gives back the pictures read (the animations keep their frames while they live).
    void Release();

    // The icons of a resource or item id ("wood", "inventory:rope"): the panel's and the pop-up's.
    static std::vector<std::string> GetIconPaths(const std::string& id);

private:
    void Hold(const std::string& path);
    // The pictures of a layout's images and the frames of its animations.
    void HoldLayout(const std::string& path);
    void HoldPicturesOf(const TVZ::tarvel::ui::CBaseWidget& widget);

    std::vector<TVZ::IResource*> m_Pictures;
    TVZ::CResourceManager* m_Cache = nullptr;
};
