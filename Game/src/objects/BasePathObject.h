#pragma once

#include "ui/BaseWidget.h"

#include <memory>
#include <string>

struct SGamePoint;
struct SGameAction;
struct SObjectConfig;

// What a path object is to the level: a plain object on the road, or a building.
enum EObjectCategory
{
    E_OBJECT_PATH = 0,
    E_OBJECT_BUILDING = 1
};

// The base of every object standing on the level's road network: resources, obstacles,
// collectibles, scripted spots and (through the building base) every building.
class CBasePathObject : public TVZ::tarvel::ui::CBaseWidget
{
public:
    // How the object was placed: on a point, or between two points of a road segment.
    enum EPlacement
    {
        PLACED_ON_POINT = 0,
        PLACED_ON_SEGMENT = 1
    };

    CBasePathObject() = default;

    // Defaults: debug draw from "cheats", skin "night", has info.
    void Init() override;

    // The key of the object's record in the objects configuration; the base returns the type.
    virtual std::string GetConfigKey();
    // Whether the route search treats the object as a road block; the base never blocks.
    virtual bool IsBlocking() { return false; }

    virtual SGamePoint* GetPoint() const { return m_Point; }
    virtual void SetPoint(SGamePoint* point) { m_Point = point; }
    virtual SGamePoint* GetP1() const { return m_P1; }
    virtual void SetP1(SGamePoint* point) { m_P1 = point; }
    virtual SGamePoint* GetP2() const { return m_P2; }
    virtual void SetP2(SGamePoint* point) { m_P2 = point; }
    virtual const std::string& GetResourceId() const { return m_Type; }
    virtual void SetResourceId(const std::string& type) { m_Type = type; }
    virtual float GetTakeTime() const { return m_TakeTime; }
    virtual void SetTakeTime(float seconds) { m_TakeTime = seconds; }
    virtual float GetWorkTime() const { return m_WorkTime; }
    virtual void SetWorkTime(float seconds) { m_WorkTime = seconds; }
    virtual bool IsTaked() const { return m_Taken; }
    virtual void SetTaked(bool taken) { m_Taken = taken; }
    virtual bool IsFlipped() const { return m_Flipped; }
    virtual void SetFlipped(bool flipped) { m_Flipped = flipped; }
    virtual std::string GetSkin() const { return m_Skin; }
    virtual void SetSkin(const std::string& skin) { m_Skin = skin; }
    virtual float GetPercent() const { return m_Percent; }
    virtual void SetPercent(float percent) { m_Percent = percent; }
    // The order the order queue holds for this object; null once the queue let it go.
    virtual std::shared_ptr<SGameAction> GetQueuedAction() const { return m_QueuedAction.lock(); }
    virtual void SetQueuedAction(const std::shared_ptr<SGameAction>& action) { m_QueuedAction = action; }
    virtual int GetCategory() const { return m_Category; }
    virtual void SetCategory(int category) { m_Category = category; }
    virtual bool IsDebugDraw() const { return m_DebugDraw; }
    virtual void SetDebugDraw(bool debugDraw) { m_DebugDraw = debugDraw; }
    virtual bool IsComplete() const { return m_Complete; }
    virtual void SetComplete(bool complete) { m_Complete = complete; }
    virtual bool HasInfo() const { return m_HasInfo; }
    virtual void SetHasInfo(bool hasInfo) { m_HasInfo = hasInfo; }
    virtual const std::string& GetInitScript() const { return m_InitScript; }
    virtual void SetInitScript(const std::string& text) { m_InitScript = text; }
    virtual const std::string& GetClickScript() const { return m_ClickScript; }
    virtual void SetClickScript(const std::string& text) { m_ClickScript = text; }
    virtual const std::string& GetBeforeTakeScript() const { return m_BeforeTakeScript; }
    virtual void SetBeforeTakeScript(const std::string& text) { m_BeforeTakeScript = text; }
    virtual const std::string& GetHitScript() const { return m_HitScript; }
    virtual void SetHitScript(const std::string& text) { m_HitScript = text; }
    virtual const std::string& GetAfterTakeScript() const { return m_AfterTakeScript; }
    virtual void SetAfterTakeScript(const std::string& text) { m_AfterTakeScript = text; }
    virtual const std::string& GetStoreScript() const { return m_StoreScript; }
    virtual void SetStoreScript(const std::string& text) { m_StoreScript = text; }

    // The bound record of the objects configuration (borrowed); null until bound.
    SObjectConfig* GetConfig() const { return m_Config; }
    int GetPlacement() const { return m_Placement; }
    void SetPlacement(int placement) { m_Placement = placement; }
    bool IsWorking() const { return m_Working; }

protected:
    SGamePoint* m_Point = nullptr;
    SGamePoint* m_P1 = nullptr;
    SGamePoint* m_P2 = nullptr;
    std::string m_Type;
    float m_TakeTime = 0.0f;
    float m_WorkTime = 0.0f;
    bool m_Taken = false;
    bool m_Flipped = false;
    std::string m_Skin = "night";
    float m_Percent = 0.0f;
    std::weak_ptr<SGameAction> m_QueuedAction;
    int m_Category = E_OBJECT_PATH;
    bool m_DebugDraw = false;
    bool m_Complete = false;
    bool m_HasInfo = true;
    std::string m_InitScript;
    std::string m_ClickScript;
    std::string m_BeforeTakeScript;
    std::string m_HitScript;
    std::string m_AfterTakeScript;
    std::string m_StoreScript;
    SObjectConfig* m_Config = nullptr;
    bool m_Working = false;
    int m_Placement = PLACED_ON_POINT;
};
