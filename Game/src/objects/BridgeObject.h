#pragma once

#include "objects/ObstacleObject.h"
#include "ui/ImageWidget.h"

// A broken bridge that a worker repairs ("obstacle_bridge"): the broken planks fade, the repaired
// bridge shows and stays, passable. Each bridge look ("bridge_type") has its own pictures and
// record.
class CBridgeObject : public CObstacleObject
{
public:
    CBridgeObject();
    // The look from "bridge_type"; its broken picture and its repaired one (transparent and
    // hidden); the number of looks from the configuration int "bridge_types_count".
    void Load(const pugi::xml_node& node) override;
    // The common attributes, then "bridge_type".
    void Save(pugi::xml_node& node) override;
    // "obstacle_bridge_" + the look's number.
    std::string GetConfigKey() override;
    // The broken bridge fades while the repaired one shows.
    void OnWorkComplete() override;

    // Level editor: the next or previous look (after the last comes the first), its pictures made
    // anew; the record stays that of the former look until the level is loaded again.
    void NextBridgeType();
    void PrevBridgeType();

    int GetBridgeType() const { return m_BridgeType; }
    int GetBridgeTypesCount() const { return m_BridgeTypesCount; }
    // "images/elements/common/bridge/<look>/broken.png" and ".../repaired.png".
    static std::string GetPicturePath(int bridgeType, const char* state);
    TVZ::tarvel::ui::CImageWidget* GetBrokenPicture() const { return m_Broken.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetRepairedPicture() const { return m_Repaired.Get(); }

private:
    void MakePictures();

    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Broken;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_Repaired;
    int m_BridgeType = 0;
    int m_BridgeTypesCount = 1;
};
