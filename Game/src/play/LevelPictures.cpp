/*
 * Gathers the paths of pictures that a level will need later and holds their resources in the
 * cache until Release. Read first gives back the previous level's pictures, then has the
 * animations hold their frames, collects icon ids and the objects' lists, and turns them all into
 * held resources. Listed layouts are built for a moment to find their pictures. The cache has to
 * outlive the pictures held from it, as the destructor also releases them.
 */
#include "play/LevelPictures.h"

#include "core/ResourceManager.h"
#include "core/TextureResource.h"
#include "objects/Field.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "persons/AnimatedPerson.h"
#include "play/GameResources.h"
#include "play/PopUpManager.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <set>

using namespace TVZ::tarvel;

namespace
{
constexpr const char* BIG_SUFFIX = "_big.png";

void HoldAnimationFrames(ui::CBaseWidget& widget)
{
    if (auto* animation = dynamic_cast<ui::CSpriteAnimationWidget*>(&widget))
        animation->HoldFrames();
    // A person keeps the animations it does not show out of its children.
    if (const auto* person = dynamic_cast<const CAnimatedPerson*>(&widget))
    {
        for (ui::CBaseWidget* kept : person->GetAnimations())
        {
            // The animation that is shown is among the children and is reached by the loop below;
            // the parent check keeps it from being handled twice.
            if (kept->GetParent() != &widget)
                HoldAnimationFrames(*kept);
        }
    }
    for (ui::CBaseWidget* child : widget.GetChildren())
    {
        if (child)
            HoldAnimationFrames(*child);
    }
}

void AddIds(const SObjectConfig::Items& items, std::set<std::string>& ids)
{
    for (const auto& item : items)
        ids.insert(item.first);
}
} // namespace

CLevelPictures::~CLevelPictures()
{
    Release();
}

std::vector<std::string> CLevelPictures::GetIconPaths(const std::string& id)
{
    // The panel's icon is the pop-up's without its "_big".
    const std::string big = CPopUpManager::GetIconPath(id);
    std::vector<std::string> paths{big};
    // The cut goes by length alone and relies on the pop-up's path ending in "_big.png":
    // "wood_big.png" keeps its first 4 characters and becomes "wood.png".
    if (big.size() > std::char_traits<char>::length(BIG_SUFFIX))
        paths.push_back(big.substr(0, big.size() - std::char_traits<char>::length(BIG_SUFFIX)) + ".png");
    return paths;
}

void CLevelPictures::Read(ui::CBaseWidget& root, const CField& field)
{
    // Has to come before m_Cache is set again, because the old pictures go back to the cache they
    // came from.
    Release();
    HoldAnimationFrames(root);

    // A set, as many objects share the same needs and each icon has to be looked up only once.
    std::set<std::string> ids;
    for (int i = 0; i < CGameResources::COUNT; ++i)
        ids.insert(CGameResources::GetName(i));
    std::vector<std::string> pictures;
    std::vector<std::string> layouts;
    for (const CBasePathObject* object : field.GetObjects())
    {
        if (!object)
            continue;
        if (const SObjectConfig* config = object->GetConfig())
        {
            AddIds(config->needs, ids);
            AddIds(config->gives, ids);
            AddIds(config->stock, ids);
        }
        // Outside the config check, so an object without a config still lists its later pictures.
        object->ListLaterPictures(pictures, layouts);
    }
    for (const std::string& id : ids)
    {
        for (const std::string& path : GetIconPaths(id))
            pictures.push_back(path);
    }
    m_Cache = CGameServices::GetResources();
    for (const std::string& path : pictures)
        Hold(path);
    // Each layout is built only once, however many objects list it.
    for (const std::string& path : std::set<std::string>(layouts.begin(), layouts.end()))
        HoldLayout(path);
}

void CLevelPictures::Hold(const std::string& path)
{
    // A picture the data lacks shows the placeholder where it is asked for; it is not read ahead.
    if (m_Cache == nullptr || path.empty() || !ui::CWidgetServices::FileExists(path))
        return;
    // Every successful request adds one entry, even for a path that came twice, so Release gives
    // back exactly as many as were taken.
    if (TVZ::IResource* resource = m_Cache->GetResource(path))
        m_Pictures.push_back(resource);
}

void CLevelPictures::HoldLayout(const std::string& path)
{
    if (!ui::CWidgetServices::FileExists(path))
        return;
    auto* built = Create<ui::CBaseWidget>();
    built->LoadFromFile(path);
    // The pictures are held before the widget tree is destroyed, so they do not depend on it to
    // stay loaded.
    HoldPicturesOf(*built);
    built->Destroy();
}

void CLevelPictures::HoldPicturesOf(const ui::CBaseWidget& widget)
{
    if (const auto* image = dynamic_cast<const ui::CImageWidget*>(&widget))
    {
        if (const TVZ::CTextureResource* texture = image->GetTextureResource())
            Hold(texture->GetPath());
    }
    if (const auto* animation = dynamic_cast<const ui::CSpriteAnimationWidget*>(&widget))
    {
        for (const std::string& frame : animation->GetFramePaths())
            Hold(frame);
    }
    for (const ui::CBaseWidget* child : widget.GetChildren())
    {
        if (child)
            HoldPicturesOf(*child);
    }
}

void CLevelPictures::Release()
{
    if (m_Cache != nullptr)
    {
        for (TVZ::IResource* resource : m_Pictures)
            m_Cache->ReleaseResource(resource);
    }
    // The emptied list makes a second Release do nothing, as when the destructor follows an
    // explicit call.
    m_Pictures.clear();
}
