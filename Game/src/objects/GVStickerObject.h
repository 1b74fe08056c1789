#pragma once

#include "objects/CollectibleObject.h"

namespace TVZ::tarvel::ui
{
class CSpriteAnimationWidget;
}

// A sticker of the bonus chapter ("gv_sticker", its id in "sticker_id"): a click plays its
// peel-off animation, and when the last frame shows the sticker is recorded and fades away.
class CGVStickerObject : public CCollectibleObject
{
public:
    static constexpr const char* FRAMES = "images/elements/gv/sticker.png";
    static constexpr int FRAME_COUNT = 9;
    static constexpr float FRAME_TIME = 0.046f;

    CGVStickerObject();
    // The animation starts; the sticker takes no more clicks.
    bool OnClick() override;
    // Records the sticker and lets it fade (at the animation's last frame).
    void CollectSticker();

    TVZ::tarvel::ui::CSpriteAnimationWidget* GetAnimation() const { return m_Animation.Get(); }

protected:
    bool IsFound(const std::string& id) const override;
    void MakeLook() override;
    void RecordFind(const std::string& id) override;
    void PrepareNotice(const std::string& id) override;

private:
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CSpriteAnimationWidget> m_Animation;
};
