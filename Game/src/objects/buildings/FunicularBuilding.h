#pragma once

#include "objects/buildings/BaseBuilding.h"

#include <array>

class CPerson;

// The funicular ("building_funicular", kind 0): a broken cable car that bars the road until the
// master repairs it (level 1). Then the level's scripts let persons whose route crosses it ride
// one of its ten wagons from one of its road points to the other, at 50 units a second; rides
// that start less than 0.95 s apart wait for each other.
class CFunicularBuilding : public CBaseBuilding
{
public:
    static constexpr int WAGON_COUNT = 10;
    static constexpr float RIDE_SPEED = 50.0f;
    // The wait imposed on the next ride after one started.
    static constexpr float RIDE_GAP = 0.95f;
    // Added to the wagons' depth while they ride downwards.
    static constexpr int LOWER_OFFSET = 50;
    static constexpr const char* WAGON_PICTURE = "images/elements/common/funicular/funicular.png";
    static constexpr const char* OVERLAY_PICTURE = "images/elements/common/funicular/level_1_overlay.png";

    struct SFunicularWagon
    {
        TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> picture;
        bool free = true;
    };

    // Nothing while the level editor is open; else the marks and the overlay in the level.
    void OnAddedToParent() override;
    // The wagons in use are drawn by their height; the wait for the next ride runs down.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // One level; the looks and the overlay; unrepaired, its wagons.
    void Load(const pugi::xml_node& node) override;
    // Unrepaired, the master's order to repair it (kind 20).
    bool OnClick() override;
    // Unrepaired it bars the road.
    bool IsBlocking() override { return m_Level == 0; }
    // The overlay fades in, then the presentation with the repair sound.
    void SetLevel(int level, bool lowering) override;
    // "images/elements/common/funicular/level_<level>.png", whatever the image set.
    std::string GetLevelPicture(int level) const override;

    // The ten wagons, waiting hidden in the level (nothing while the level editor is open, or
    // when they exist already).
    void CreateWagons();
    // A ride of a person whose route goes on to the end point: the person fades out at the
    // start, a wagon carries it to the end, and it walks on from the end point. With every
    // wagon in use the person is carried across without one.
    void Start(const TVZ::Vector& start, const TVZ::Vector& end, int endPoint, CPerson* person);
    // The level editor's switch between the broken (0) and the repaired (1) funicular.
    void ToggleLevel();

    bool AreWagonsCreated() const { return m_WagonsCreated; }
    const std::array<SFunicularWagon, WAGON_COUNT>& GetWagons() const { return m_Wagons; }
    TVZ::tarvel::ui::CImageWidget* GetOverlay() const { return m_Overlay.Get(); }
    float GetCountdown() const { return m_Countdown; }
    int GetLayerOffset() const { return m_LayerOffset; }

protected:
    void AddLevelChangeActions(TVZ::tarvel::helpers::CActionQueue& queue, int level) override;

private:
    // Puts a person who rode on the end point, where it walks on without the point's script.
    static void PlacePersonAtPoint(int pointId, CPerson* person);

    float m_Countdown = 0.0f;
    int m_LayerOffset = 0;
    bool m_WagonsCreated = false;
    std::array<SFunicularWagon, WAGON_COUNT> m_Wagons;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Overlay;
};
