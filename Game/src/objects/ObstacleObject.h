#pragma once

#include "objects/BasePathObject.h"

#include <string>

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

// An object that bars the road until it is worked (a boulder, a pit, a broken bridge, ...). A
// click asks for the class's order for its performer; each hit of the performer plays the
// class's hit sound; some obstacles lie under the persons standing on them.
class CObstacleObject : public CBasePathObject
{
public:
    // The class's order (an EActionKind) for its performer (an EPerformerType).
    bool OnClick() override;
    // Plays the hit sound.
    void OnHit() override;
    // Draws the obstacle lower by its layer drop.
    void OnAddedToParent() override;
    // Blocks the road until it is taken.
    bool IsBlocking() override { return !IsTaked(); }

    int GetOrderKind() const { return m_OrderKind; }
    int GetPerformer() const { return m_Performer; }
    const std::string& GetHitSound() const { return m_HitSound; }
    int GetLayerDrop() const { return m_LayerDrop; }

protected:
    // A third of the emitter's particles at once (the dust or blades of a hit).
    static void Burst(TVZ::tarvel::particles::CEmmiterWidget* emitter);
    // An emitter from a particle file in the container, emitting without end or stopped (it
    // then emits only what it is told to).
    TVZ::tarvel::particles::CEmmiterWidget* AddEmitter(const std::string& path, bool running);
    // A picture in the container that is transparent and hidden until the work shows it.
    TVZ::tarvel::ui::CImageWidget* AddHiddenPicture(const std::string& path);
    // Fades the object out in 0.5 s.
    void FadeOut();
    // Shows a hidden picture in 0.5 s (the planks or boards laid over the obstacle).
    void ShowCover(TVZ::tarvel::ui::CImageWidget* cover);

    CObstacleObject(int orderKind, int performer, std::string hitSound, int layerDrop);

private:
    int m_OrderKind;
    int m_Performer;
    std::string m_HitSound;
    int m_LayerDrop;
};
