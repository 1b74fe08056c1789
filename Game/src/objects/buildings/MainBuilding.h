#pragma once

#include "objects/buildings/BaseBuilding.h"

#include <cstdint>
#include <deque>
#include <string>

namespace TVZ::tarvel::ui
{
class CSpriteAnimationWidget;
}

// The workers' house ("building_main", building kind 1). Each level makes one more worker of the
// field available; its persons layout and an overlay in front of the objects change with the
// level. With the clock booster a parachute drops 8 of a resource, the next one the level's
// scripts queued or one at random. In the stable workers mode a level starts with the house at
// its maximum level (one below where the configuration names the level).
class CMainBuilding : public CBaseBuilding
{
public:
    static constexpr const char* PARACHUTE = "images/misc/parachute.png";
    static constexpr int PARACHUTE_FRAMES = 51;
    static constexpr float PARACHUTE_FRAME_TIME = 0.04f;
    static constexpr int PARACHUTE_LAYER = 500;
    // How much one parachute brings, and from how high above its landing place it falls.
    static constexpr int PARACHUTE_AMOUNT = 8;
    static constexpr float PARACHUTE_FALL = 200.0f;

    // Its maximum level from the balance table's main house, the stable workers mode, the
    // looks, the persons layout of the level and the parachute's landing place.
    void Load(const pugi::xml_node& node) override;
    // The marks, the overlays, the persons layout and the parachute in the level (nothing while
    // the level editor is open).
    void OnAddedToParent() override;
    // The worker of the new level's index is made available; the presentation with the overlays
    // and the persons of the new level.
    void SetLevel(int level, bool lowering) override;
    const char* GetPictureFolder() const override { return "/buildings/main"; }
    // The further levels' pictures, overlays and persons.
    void ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const override;

    // The clock booster: the parachute falls onto its landing place and delivers.
    void DropParachute();
    // The parachute's goods: 8 of the queue's next resource (or a random one) with a pop-up.
    void DeliverParachute();
    // Appends a resource index (E_RESOURCE_FOOD ... E_RESOURCE_GOLD) to the parachutes to come.
    void AddItemToQueue(int index);
    // Where the parachute lands, in the objects layer.
    void SetParachutePos(float x, float y);

    // "xml/screens/game/buildings_persons/main_<level + 1>.xml".
    static std::string GetPersonsLayout(int level);
    // "images/elements/<skin>/buildings/main/level_<level>_overlay.png".
    std::string GetOverlayPicture(int level) const;

    const std::deque<int32_t>& GetQueue() const { return m_Queue; }
    TVZ::tarvel::ui::CImageWidget* GetCurrentOverlay() const { return m_CurrentOverlay.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetNextOverlay() const { return m_NextOverlay.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetPersons() const { return m_Persons.Get(); }
    TVZ::tarvel::ui::CSpriteAnimationWidget* GetParachute() const { return m_Parachute.Get(); }
    TVZ::Vector GetParachutePos() const;

protected:
    // The looks, the overlays and the persons fade; the persons layout of the new level.
    void AddLevelChangeActions(TVZ::tarvel::helpers::CActionQueue& queue, int level) override;

private:
    void PlaceOverlays();
    void PlacePersons();
    void CreateParachute();
    // The persons layout of a level in place of the current one, where the current one stands.
    void ReloadPersons(int level);

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_CurrentOverlay;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_NextOverlay;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_ParachutePosition;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CSpriteAnimationWidget> m_Parachute;
    std::deque<int32_t> m_Queue;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Persons;
};
