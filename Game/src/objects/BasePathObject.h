#pragma once

#include "level/ObjectConfig.h"
#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}
namespace TVZ::tarvel::ui
{
class CImageWidget;
class CSliderWidget;
} // namespace TVZ::tarvel::ui
namespace TVZ::tarvel::helpers
{
class CActionQueue;
}
namespace TVZ
{
class CLuaManager;
}

struct SGamePoint;
struct SGameAction;
class CGameActionManager;
class IInfoDisplay;
class CQuestMark;

// What a path object is to the level: a plain object on the road, or a building.
enum EObjectCategory
{
    E_OBJECT_PATH = 0,
    E_OBJECT_BUILDING = 1
};

// The base of every object standing on the level's road network: resources, obstacles,
// collectibles, scripted spots and (through the building base) every building. It binds its
// record of the objects configuration, shows whether an order on it would be accepted (a red,
// orange or green selector), fills the information panel, answers the pointer and runs the work
// cycle: an order pays the needs, a performer's work runs for the record's take time, the
// completed object hands out its gives when they are delivered. Subclasses put their pictures
// into the container, which carries the rotation and the mirroring.
class CBasePathObject : public TVZ::tarvel::ui::CBaseWidget
{
public:
    using Items = SObjectConfig::Items;

    // How the object was placed: on a point, or between two points of a road segment.
    enum EPlacement
    {
        PLACED_ON_POINT = 0,
        PLACED_ON_SEGMENT = 1
    };
    // The scale of the container and the selectors.
    static constexpr float CONTAINER_SCALE = 0.75f;
    static constexpr const char* PROGRESS_BAR_LAYOUT = "xml/sliders/game_progress.xml";

    CBasePathObject() = default;
    // A progress bar moved into the scene's bar layer goes with its object.
    ~CBasePathObject() override;

    // Defaults (debug draw from "cheats", skin "night", has info) and the children: the
    // progress bar, the red, orange and green selectors, the container and the quest mark.
    void Init() override;
    // With a game scene: inside the record's polygon (mirrored while flipped) or, without one,
    // strictly inside its bounds; nothing without a record. In the level editor: the widget's
    // rectangle (64 x 64 when it has no size).
    bool HitTest(const TVZ::Vector& point) override;
    // Moves the progress bar into the scene's bar layer; mirrors the selectors while flipped.
    void OnAddedToParent() override;
    // The children, then the work timer; nothing at all without a game scene.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // The hit outline while debug draw is on and the key G is held.
    TVZ::tarvel::ui::ReturnCodes DrawDebug() override;

    // --- the class's own part ---

    // Reads the class's own attributes of an object element; the base reads nothing.
    virtual void Load(const pugi::xml_node& node);
    // Appends flip, init, click, before_take, hit, after_take and store (empty ones too).
    virtual void Save(pugi::xml_node& node);
    // The key of the object's record; the base returns the type.
    virtual std::string GetConfigKey();
    // Asks the order queue for the class's order; the base asks for none.
    virtual bool OnClick();
    // The performer's hit frame; subclasses play their hit sound.
    virtual void OnHit() {}
    virtual void OnWorkStart() {}
    virtual void OnWorkComplete() {}
    // After the gives were handed out.
    virtual void OnResourcesGiven() {}
    // Whether the needs are covered; unless only checking, what is missing is listed and, when
    // everything is covered, the needs are paid. With "cheats" on and T held: true, nothing paid.
    virtual bool CheckNeeds(Items& missing, bool checkOnly);
    // Hands out the gives (the override when one is set) with trophies and pop-ups, then runs
    // the store text.
    virtual void GiveResources(TVZ::tarvel::ui::CBaseWidget* performer);
    // Stops the work without completing it.
    virtual void ResetWork();
    // Whether the route search treats the object as a road block; the base never blocks.
    virtual bool IsBlocking() { return false; }
    // The pictures the object may show later in play and the layouts it may load then (a
    // building's further levels), so that they can be read ahead; the base lists none.
    virtual void ListLaterPictures(std::vector<std::string>& pictures, std::vector<std::string>& layouts) const
    {
        (void)pictures, (void)layouts;
    }
    // Lines of the information panel before and after the standard ones; the base adds none.
    virtual void PrependInfo(IInfoDisplay& panel, int& line) { (void)panel, (void)line; }
    virtual void AppendInfo(IInfoDisplay& panel, int& line) { (void)panel, (void)line; }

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
    virtual CQuestMark* GetQuestMark() const;
    virtual void SetQuestMark(CQuestMark* mark);

    // --- loading and layout ---

    // Fills the object from its element of the level file and installs its listener.
    void LoadFromNode(const pugi::xml_node& node);
    // Places an object made by code on a waypoint (the class reads an empty element).
    void PlaceAtPoint(SGamePoint* point);
    // Binds the record of GetConfigKey (a key without a record binds an empty one) and lays
    // out the selectors and the progress bar.
    void UpdateRequirements();
    // Mirrors the container.
    void Flip();
    // Puts the progress bar back at the record's place under this object (in the scene's bar
    // layer, where it keeps its place on screen): after the object moved, say.
    void PlaceProgressBar();
    // The widget the pictures go in; scripts add pictures to it.
    TVZ::tarvel::ui::CBaseWidget* GetObjectContainer() const { return m_Container.Get(); }

    // --- selection and the information panel ---

    // Shows the selector of the order's chances (red: no road from the house; orange: the needs
    // are not covered; green: an order would be accepted) and makes this the selected object.
    void Select();
    // Hides the selectors and clears the field's selection; unless keepInfo, hides the panel.
    void Deselect(bool keepInfo);
    // Hides the three selectors.
    void HideSelectors();
    // Caption, needs, gives and description of the object.
    void FillInfoPanel(IInfoDisplay& panel);
    // Pulses the object light red: it bars the road of a refused order.
    void ShowBlockedEffect();
    // Shows the quest mark and keeps it up to date with the object's needs.
    void ActivateQuestMark();
    // The quest mark ready when the needs are covered, unready otherwise.
    void UpdateQuestMark();
    // The listener: clicks, pointer moves and leaves, and (with "cheats") the selector keys.
    TVZ::tarvel::ui::ReturnCodes OnWidgetEvent(TVZ::tarvel::ui::CBaseWidget* widget,
                                                TVZ::tarvel::ui::CBaseWidget_EventType type,
                                                const TVZ::tarvel::ui::CBaseWidget_EventData& data);

    // --- the work cycle ---

    // A performer arrived (or a script took the object): the work starts, or completes at once
    // when the record's take time is 0. The callback runs once, at completion.
    void StartWork(std::function<void()> onComplete);
    // The work without a performer.
    void Take();
    // Gives back what the object's queued order paid (nothing when it paid nothing).
    void RefundNeeds();
    // Gives back an order's paid needs and empties the list.
    void RefundNeeds(Items& paid);
    // Hands out an explicit list, at the house.
    void GiveResourceList(const Items& list);
    // Fades a worked widget away (the object itself, usually): it grows a little and shrinks
    // while it fades.
    void HideResource(TVZ::tarvel::ui::CBaseWidget* widget);
    // The needs the last successful CheckNeeds paid, taken away from the object.
    Items TakePaidNeeds();
    // The work factor: the work bonus while it is in effect, times the "boots" booster's effect
    // while that is active (1 without a game scene).
    static float GetWorkFactor();

    // Set by producing buildings on their products; runs after the on-complete callback.
    void SetSecondCallback(std::function<void()> callback) { m_SecondCallback = std::move(callback); }
    // Replaces the record's gives (borrowed; null goes back to the record's).
    void SetGivesOverride(const Items* gives) { m_GivesOverride = gives; }
    const Items* GetGivesOverride() const { return m_GivesOverride; }

    // The bound record (borrowed); null until bound.
    SObjectConfig* GetConfig() const { return m_Config; }
    int GetPlacement() const { return m_Placement; }
    void SetPlacement(int placement) { m_Placement = placement; }
    bool IsWorking() const { return m_Working; }
    // The "angle" attribute after its one step into 0 to 360.
    float GetAngle() const { return m_Angle; }
    TVZ::tarvel::ui::CSliderWidget* GetProgressBar() const { return m_ProgressBar.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetRedSelector() const { return m_RedSelector.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetOrangeSelector() const { return m_OrangeSelector.Get(); }
    TVZ::tarvel::ui::CImageWidget* GetGreenSelector() const { return m_GreenSelector.Get(); }
    TVZ::tarvel::helpers::CActionQueue* GetPendingHide() const { return m_PendingHide.Get(); }

    // Runs one of the object's texts with the object as "this" (errors are reported).
    void RunScript(const std::string& text);
    // Whether the init text is a script the level loader runs; a collectible keeps its id there.
    virtual bool HasInitCode() const { return true; }

    // The current game scene's order queue (null without a game scene).
    static CGameActionManager* GetOrderQueue();

protected:
    // Runs a text with this object bound as "this", as the script class scripts know it by.
    virtual void RunBoundScript(TVZ::CLuaManager& lua, const std::string& text);
    // A new picture in the container.
    TVZ::tarvel::ui::CImageWidget* AddPicture(const std::string& path);
    // Draws the object under the persons and objects standing on it: its layer goes down by the
    // amount (a parent that sorts by layer sorts it again).
    void LowerLayer(int amount);

    // Asks the scene's order queue for an order of a kind for a performer type.
    bool AskForOrder(int kind, int performer);
    // Selects the field's selected object again (its selector follows the new state).
    static void RefreshSelection();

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
    float m_Angle = 0.0f;
    std::function<void()> m_OnComplete;
    std::function<void()> m_SecondCallback;
    const Items* m_GivesOverride = nullptr;
    Items m_PaidNeeds;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CSliderWidget> m_ProgressBar;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_RedSelector;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_OrangeSelector;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CImageWidget> m_GreenSelector;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::ui::CBaseWidget> m_Container;
    TVZ::tarvel::ui::COwnedChild<CQuestMark> m_QuestMark;
    TVZ::tarvel::ui::COwnedChild<TVZ::tarvel::helpers::CActionQueue> m_PendingHide;

private:
    void CompleteWork(bool timed);
    void HandOut(const Items& list, TVZ::tarvel::ui::CBaseWidget* performer);
    void MoveProgressBarToLayer();
    void MoveSelectors(float dx, float dy);
};
