#pragma once

#include "objects/CollectibleObject.h"
#include "ui/ImageWidget.h"

// A piece of the bonus chapter's collection ("gv_collection", its id in "collection_id"): a click
// records it and it fades away. Its picture is the level's: "images/elements/gv/collection_" +
// skin + ".png".
class CGVCollectionObject : public CCollectibleObject
{
public:
    CGVCollectionObject();
    // The piece is recorded and fades; it takes no more clicks.
    bool OnClick() override;

    TVZ::tarvel::ui::CImageWidget* GetPicture() const { return m_Picture.Get(); }

protected:
    bool IsFound(const std::string& id) const override;
    void MakeLook() override;
    void RecordFind(const std::string& id) override;
    void PrepareNotice(const std::string& id) override;

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Picture;
};
