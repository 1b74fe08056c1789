/*
 * Carries the behaviour that path objects share: placement, hit test, selection, payment, timed
 * work and hand-out. Init builds the child widgets, LoadFromNode or PlaceAtPoint then sets the
 * place and calls the type's Load, and UpdateRequirements binds the config record that the later
 * steps read through m_Config. CheckNeeds takes the price from the stock, StartWork begins the
 * work, Update counts its time and CompleteWork runs the hooks, script and callbacks;
 * GiveResources hands out the yield. Scripts and callbacks may delete the object, so the code
 * after them checks a life token before it touches members.
 */
#include "objects/BasePathObject.h"

#include "core/Console.h"
#include "core/Geometry.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ColorToAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "level/BonusEffects.h"
#include "level/BoosterEffects.h"
#include "level/DataLimits.h"
#include "level/EditorScene.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameScriptApi.h"
#include "level/GameServices.h"
#include "level/InfoDisplay.h"
#include "level/ItemStock.h"
#include "level/LevelStock.h"
#include "level/ObjectsConfig.h"
#include "level/PopUps.h"
#include "level/ResourceCounters.h"
#include "objects/Field.h"
#include "objects/QuestMark.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "platform/KeyMap.h"
#include "profiles/RunnerPlayer.h"
#include "render/Render.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/LayoutLoader.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <utility>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{

constexpr uint32_t DEBUG_LINE_COLOR = 0xB4FFFFFF;
constexpr float DEBUG_LINE_THICKNESS = 3.0f;

// Red, orange, green: UpdateRequirements pairs these with its selector array by index, so the
// order must match there and in the small set.
const char* const SELECTORS_BIG[3] = {"images/hud/selector_red.png", "images/hud/selector_orange.png",
                                      "images/hud/selector_green.png"};
const char* const SELECTORS_SMALL[3] = {"images/hud/selector_small_red.png", "images/hud/selector_small_orange.png",
                                        "images/hud/selector_small_green.png"};

// The trophies a delivered resource advances, by resource index (iron advances none).
const std::array<std::pair<const char*, const char*>, IResourceCounters::COUNT> RESOURCE_TROPHIES = {{
    {"trophy_5", "trophy_12"},
    {"trophy_6", "trophy_13"},
    {"trophy_7", "trophy_14"},
    {nullptr, nullptr},
    {"trophy_8", "trophy_15"},
}};

// pugixml's boolean reading: the first character is 1, t, T, y or Y.
bool IsTrueText(const char* text)
{
    // Null and empty text both end as '\0' and read as false; "yes" is true, "on" is false.
    const char c = text ? text[0] : '\0';
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

float ReadFloat(const pugi::xml_node& node, const char* name)
{
    return ui::CLayoutLoader::ReadFloat(node.attribute(name).value());
}

// The waypoint of an id read from the level file, or null with an error line.
SGamePoint* ReadPoint(const pugi::xml_node& node, const char* name, const std::string& type)
{
    // A missing attribute reads as 0, so waypoint 0 is looked up then. The scene is used
    // unchecked: callers must have one.
    const int id = node.attribute(name).as_int();
    SGamePoint* point = g_GameScene->GetField().FindPoint(id);
    if (point == nullptr)
        TVZ::PrintError("The object \"%s\" names the waypoint %d in \"%s\", which the level does not have", type.c_str(),
                        id, name);
    return point;
}

void ShowPopUp(const std::string& id, int amount, int place, CBaseWidget* widget)
{
    // Without a scene or a pop-up manager the amount still changes in the stock; just the pop-up
    // is left out.
    if (!g_GameScene)
        return;
    if (IPopUps* popUps = g_GameScene->GetPopUpManager())
        popUps->ShowResourcePopUp(id, amount, place, widget);
}

// The current game scene's stock (there must be a scene).
CLevelStock SceneStock()
{
    return CLevelStock(g_GameScene->GetResources(), g_GameScene->GetInventory());
}

void ProgressTrophy(const char* id, int count)
{
    // The null entries of iron in RESOURCE_TROPHIES end here.
    if (id == nullptr)
        return;
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ProgressTrophy(id, count);
}

// Point ids that the level's point list holds at the same address.
bool IsFieldPoint(const CField& field, const SGamePoint* point)
{
    // Compares addresses without reading the point, so Select can ask this before it uses the
    // point's id for a route.
    for (const SGamePoint* candidate : field.GetPoints())
    {
        if (candidate == point)
            return true;
    }
    return false;
}
} // namespace

CBasePathObject::~CBasePathObject()
{
    // A bar in the scene's bar layer is not among the children the widget base destroys.
    if (ui::CSliderWidget* bar = m_ProgressBar.Get())
    {
        if (bar->GetParent() != this)
            bar->Destroy();
    }
}

// Creates the bar, the three selectors, the picture container and the quest mark, in that child
// order. It has to run before loading: LoadFromNode turns the container, and UpdateRequirements
// places the selectors and the bar.
void CBasePathObject::Init()
{
    // Read once for DrawDebug; LoadFromNode and CheckNeeds ask for the setting anew.
    m_DebugDraw = CGameServices::GetConfigBool("cheats", false);
    m_Skin = "night";
    m_HasInfo = true;
    m_OnComplete = nullptr;
    m_SecondCallback = nullptr;
    m_GivesOverride = nullptr;
    m_PendingHide.Reset(nullptr);

    auto* bar = Create<ui::CSliderWidget>();
    bar->LoadFromFile(PROGRESS_BAR_LAYOUT);
    // Hidden until StartWork begins timed work.
    bar->SetVisible(false);
    m_ProgressBar.Reset(bar);
    AddChild(bar);
    ui::COwnedChild<ui::CImageWidget>* selectors[3] = {&m_RedSelector, &m_OrangeSelector, &m_GreenSelector};
    for (ui::COwnedChild<ui::CImageWidget>* selector : selectors)
    {
        auto* image = Create<ui::CImageWidget>();
        image->SetScaleF(CONTAINER_SCALE, CONTAINER_SCALE, CONTAINER_SCALE);
        image->SetVisible(false);
        selector->Reset(image);
        AddChild(image);
    }
    auto* container = Create<CBaseWidget>();
    container->SetScaleF(CONTAINER_SCALE, CONTAINER_SCALE, 0.0f);
    m_Container.Reset(container);
    AddChild(container);
    auto* mark = Create<CQuestMark>();
    mark->SetVisible(false);
    // Hidden, without input and without updates: ActivateQuestMark has to undo all three.
    mark->SetDisabled(true);
    mark->SetUpdatable(false);
    m_QuestMark.Reset(mark);
    AddChild(mark);
}

CQuestMark* CBasePathObject::GetQuestMark() const
{
    return m_QuestMark.Get();
}

void CBasePathObject::SetQuestMark(CQuestMark* mark)
{
    m_QuestMark.Reset(mark);
}

// --- loading -----------------------------------------------------------------------------------

void CBasePathObject::LoadFromNode(const pugi::xml_node& node)
{
    // Touch stays on until StartWork switches it off.
    SetCatchTouch(true);
    // The arrow keys tune the selectors only while "cheats" is on.
    SetCatchKeys(CGameServices::GetConfigBool("cheats", false));

    // Set before the waypoints are read, because their error lines name the type.
    m_Type = node.attribute("type").value();
    if (g_GameScene)
    {
        // The presence of the attribute decides, not its value: point="0" still places the object
        // on a point.
        if (node.attribute("point"))
        {
            m_Placement = PLACED_ON_POINT;
            m_Point = ReadPoint(node, "point", m_Type);
            m_Percent = 0.0f;
        }
        else
        {
            m_Placement = PLACED_ON_SEGMENT;
            // An id the level lacks leaves that end null after the error line, and loading goes
            // on.
            m_P1 = ReadPoint(node, "p1", m_Type);
            m_P2 = ReadPoint(node, "p2", m_Type);
            m_Percent = ReadFloat(node, "percent");
        }
    }

    // One turn at most is added or taken away: 370 becomes 10 and -30 becomes 330.
    float angle = ReadFloat(node, "angle");
    if (angle >= 360.0f)
        angle -= 360.0f;
    else if (angle < 0.0f)
        angle += 360.0f;
    m_Angle = angle;
    if (CBaseWidget* container = m_Container.Get())
    {
        container->SetRotation(angle);
        container->UpdateTransform();
    }

    // The texts are just stored here. A missing attribute gives an empty text, which RunScript
    // ignores. OnWidgetEvent runs the click script, StartWork before_take, CompleteWork after_take
    // and HandOut store.
    m_InitScript = node.attribute("init").value();
    m_ClickScript = node.attribute("click").value();
    m_BeforeTakeScript = node.attribute("before_take").value();
    m_HitScript = node.attribute("hit").value();
    m_AfterTakeScript = node.attribute("after_take").value();
    m_StoreScript = node.attribute("store").value();

    // Position and flip are in place before the type's Load runs, so an override can build on
    // them.
    SetPosition(TVZ::Vector(ReadFloat(node, "x"), ReadFloat(node, "y"), 0.0f));
    if (IsTrueText(node.attribute("flip").value()))
        Flip();
    Load(node);
    // Installed last, so this listener gets no event before Load has finished.
    SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
        return OnWidgetEvent(widget, type, data);
    });
}

// The counterpart of LoadFromNode for an object without a level node: type, angle, flip and
// scripts keep the values they had.
void CBasePathObject::PlaceAtPoint(SGamePoint* point)
{
    SetCatchTouch(true);
    if (g_GameScene)
    {
        m_Placement = PLACED_ON_POINT;
        m_Point = point;
        m_Percent = 0.0f;
    }
    // With a null point the object keeps its position.
    if (point)
        SetPosition(point->position);
    // Attributes of an empty node read as empty text or 0, so an overriding Load must manage with
    // its defaults.
    Load(pugi::xml_node());
    SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
        return OnWidgetEvent(widget, type, data);
    });
}

void CBasePathObject::Load(const pugi::xml_node& node)
{
    (void)node;
}

// Writes the flip and the six scripts under the names LoadFromNode reads; type, place, angle and
// position are not written here. append_attribute does not look for an existing attribute, so a
// node that already has these names would carry them twice.
void CBasePathObject::Save(pugi::xml_node& node)
{
    node.append_attribute("flip") = m_Flipped ? "true" : "false";
    node.append_attribute("init") = m_InitScript.c_str();
    node.append_attribute("click") = m_ClickScript.c_str();
    node.append_attribute("before_take") = m_BeforeTakeScript.c_str();
    node.append_attribute("hit") = m_HitScript.c_str();
    node.append_attribute("after_take") = m_AfterTakeScript.c_str();
    node.append_attribute("store") = m_StoreScript.c_str();
}

std::string CBasePathObject::GetConfigKey()
{
    // The same key picks the config record and the caption of the info panel.
    return m_Type;
}

// Binds the object to the record of its current key and applies the record's size and offsets;
// call it again when the key changes. Until the first call m_Config is null: HitTest in a scene
// fails, CheckNeeds finds nothing to pay and StartWork completes at once.
void CBasePathObject::UpdateRequirements()
{
    const std::string key = GetConfigKey();
    CObjectsConfig& records = CObjectsConfig::GetInstance();
    // Told once: the empty record stays in the table.
    if (!records.HasRecord(key))
        TVZ::PrintError("xml/config/objects.xml has no record \"%s\"; the object gets an empty one", key.c_str());
    SObjectConfig& record = records.GetRecord(key);
    // The pointer stays valid while other records are added, as a std::map does not move its
    // elements.
    m_Config = &record;
    SetSize(record.size);
    for (ui::CImageWidget* selector : {m_RedSelector.Get(), m_OrangeSelector.Get(), m_GreenSelector.Get()})
    {
        if (selector)
            selector->SetPosition(record.selection);
    }
    ui::CSliderWidget* bar = m_ProgressBar.Get();
    if (bar)
    {
        // The record gives the bar's place relative to the object, so the bar must be its child
        // while the position is set, even if it already sat in the bar layer.
        bar->MoveToParent(this, true);
        bar->SetPosition(record.progressBar);
    }
    // This return also passes over the textures below: in the editor the selectors get no picture
    // here.
    if (g_SceneEditor || !bar || !bar->GetParent())
        return;
    // Before the object is in the level's tree the bar keeps its place here; adding the
    // object to its layer moves it into the bar layer (OnAddedToParent).
    if (GetParent())
        MoveProgressBarToLayer();
    const char* const* textures = record.big_selector ? SELECTORS_BIG : SELECTORS_SMALL;
    ui::CImageWidget* selectors[3] = {m_RedSelector.Get(), m_OrangeSelector.Get(), m_GreenSelector.Get()};
    for (int i = 0; i < 3; ++i)
    {
        if (selectors[i])
            selectors[i]->SetTexture(textures[i]);
    }
}

// A bar in the bar layer is no child of the object and does not follow it. This fetches it back,
// sets the record's offset and sends it out again, without touching size or selectors as
// UpdateRequirements does.
void CBasePathObject::PlaceProgressBar()
{
    ui::CSliderWidget* bar = m_ProgressBar.Get();
    if (!bar)
        return;
    bar->MoveToParent(this, true);
    if (m_Config)
        bar->SetPosition(m_Config->progressBar);
    if (!g_SceneEditor)
        MoveProgressBarToLayer();
}

void CBasePathObject::MoveProgressBarToLayer()
{
    ui::CSliderWidget* bar = m_ProgressBar.Get();
    if (!bar || !g_GameScene)
        return;
    // Without a layer the bar stays under its present parent.
    if (CBaseWidget* layer = g_GameScene->GetProgressBarLayer())
        bar->MoveToParent(layer, true);
}

void CBasePathObject::OnAddedToParent()
{
    ui::CSliderWidget* bar = m_ProgressBar.Get();
    if (!g_SceneEditor && bar && bar->GetParent())
        MoveProgressBarToLayer();
    const CBaseWidget* container = m_Container.Get();
    // The selectors are children of the object, not of the container, so the container's mirroring
    // does not reach them: a selector at x 12 is moved to -12 by hand.
    if (container && container->GetScale().x < 0.0f)
    {
        for (ui::CImageWidget* selector : {m_RedSelector.Get(), m_OrangeSelector.Get(), m_GreenSelector.Get()})
        {
            if (selector)
                selector->SetPositionX(-selector->GetPosition().x);
        }
    }
}

void CBasePathObject::Flip()
{
    // Flag and scale must change together: Save writes m_Flipped, while HitTest, DrawDebug,
    // OnAddedToParent and ShowBlockedEffect read the sign of the container's x scale.
    m_Flipped = !m_Flipped;
    if (CBaseWidget* container = m_Container.Get())
    {
        container->SetScaleX(m_Flipped ? -CONTAINER_SCALE : CONTAINER_SCALE);
        container->UpdateTransform();
    }
}

// --- hits and debug outline ---------------------------------------------------------------------

bool CBasePathObject::HitTest(const TVZ::Vector& point)
{
    if (!g_GameScene)
    {
        // Without a game scene the widget's box decides. An object with no width or height gets 64
        // by 64, as an empty box could not be hit; the corners are then renewed, since the test
        // uses the size just set.
        const TVZ::Vector size = GetSize();
        if (size.x == 0.0f || size.y == 0.0f)
            SetSize(TVZ::Vector(64.0f, 64.0f, 0.0f));
        UpdateCorners();
        return CBaseWidget::HitTest(point);
    }
    if (!m_Config)
        return false;
    if (m_Config->polygon.empty())
    {
        // The edges themselves miss: with left -30, right 30 and the object at x 100, a hit needs
        // an x between 70 and 130, and 70 is outside. The rectangle is moved with the object but
        // not mirrored for a flip.
        const TVZ::Vector at = GetWorldTransform().position;
        return point.x > m_Config->left + at.x && point.x < m_Config->right + at.x && point.y > m_Config->top + at.y &&
               point.y < m_Config->bottom + at.y;
    }
    TVZ::Vector local;
    if (!WorldToLocal(point, local))
        return false;
    // Polygon points count from the object's centre, local points from its corner. For a size of
    // 100 by 80 the local point (60, 50) becomes (10, 10).
    local = local - GetSize().Scale(0.5f);
    const CBaseWidget* container = m_Container.Get();
    // The point is not mirrored for a flipped object; the record's mirrored outline is used
    // instead.
    const bool flipped = container && container->GetScale().x < 0.0f;
    return TVZ::IsPointInPolygon(local, flipped ? m_Config->flippedPolygon : m_Config->polygon);
}

ReturnCodes CBasePathObject::DrawDebug()
{
    // The outline is drawn while G is held, for objects that have a record and were initialised
    // with "cheats" on.
    if (!m_DebugDraw || !m_Config || !CGameServices::IsKeyDown(TVZ::LetterKey('G')))
        return ui::RC_CONTINUE;
    TVZ::CRender* render = ui::GetWidgetRender();
    if (!render)
        return ui::RC_CONTINUE;
    const TVZ::Color color = TVZ::Color::FromPacked(DEBUG_LINE_COLOR);
    const TVZ::Vector at = GetWorldTransform().position;
    std::vector<TVZ::Vector> outline;
    const CBaseWidget* container = m_Container.Get();
    if (!m_Config->polygon.empty())
    {
        outline = container && container->GetScale().x < 0.0f ? m_Config->flippedPolygon : m_Config->polygon;
    }
    else if (g_GameScene)
    {
        // The corners go round the rectangle in order, as the loop below joins each one to the
        // next.
        outline = {TVZ::Vector(m_Config->left, m_Config->top), TVZ::Vector(m_Config->right, m_Config->top),
                   TVZ::Vector(m_Config->right, m_Config->bottom), TVZ::Vector(m_Config->left, m_Config->bottom)};
    }
    else
    {
        const TVZ::Vector half = GetSize().Scale(0.5f);
        outline = {TVZ::Vector(-half.x, -half.y), TVZ::Vector(half.x, -half.y), TVZ::Vector(half.x, half.y),
                   TVZ::Vector(-half.x, half.y)};
    }
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const TVZ::Vector& a = outline[i];
        // The modulo closes the outline: of four corners, the last (3) is joined to 0. The points
        // are shifted by the object's position but not rotated.
        const TVZ::Vector& b = outline[(i + 1) % outline.size()];
        render->DrawLine(TVZ::Vector(a.x + at.x, a.y + at.y), TVZ::Vector(b.x + at.x, b.y + at.y), DEBUG_LINE_THICKNESS,
                         color);
    }
    return ui::RC_CONTINUE;
}

// --- selection -----------------------------------------------------------------------------------

void CBasePathObject::HideSelectors()
{
    for (ui::CImageWidget* selector : {m_RedSelector.Get(), m_OrangeSelector.Get(), m_GreenSelector.Get()})
    {
        if (selector)
            selector->SetVisible(false);
    }
}

// Shows one selector: red when no route leads from the house, orange when the object is reachable
// but its needs are not covered, green when both hold. A call on the object already selected
// renews just the colour, which RefreshSelection relies on.
void CBasePathObject::Select()
{
    if (!g_GameScene)
        return;
    CField& field = g_GameScene->GetField();
    CBasePathObject* previous = field.GetSelectedObject();
    HideSelectors();

    const SGamePoint* house = field.GetHousePoint();
    bool reachable = false;
    // Both points must belong to the field before their ids go into the route search. An object
    // without m_Point, such as one placed on a segment, stays red.
    if (house && m_Point && IsFieldPoint(field, house) && IsFieldPoint(field, m_Point))
    {
        // An object on the house point needs no walk: it is reachable.
        reachable = house == m_Point || !field.FindRoute(house->id, m_Point->id).empty();
    }
    ui::CImageWidget* shown = m_RedSelector.Get();
    if (reachable)
    {
        // A check without payment; the list of missing items is thrown away.
        Items scratch;
        shown = CheckNeeds(scratch, true) ? m_GreenSelector.Get() : m_OrangeSelector.Get();
    }
    if (shown)
        shown->SetVisible(true);

    // The panel is left alone for the object already selected. This also ends the loop in which
    // the panel's fill callback refreshes the selection.
    if (previous == this)
        return;
    if (previous)
    {
        // Of two overlapping objects, the one drawn on top keeps the selection.
        if (previous->IsHovered() && previous->GetChildIndex() > GetChildIndex())
            return;
        // Deselect clears the field's selection and hides the panel, so it has to come before the
        // new selection is set.
        previous->Deselect(false);
    }
    field.SetSelectedObject(this);
    // A won level's objects take no more input: a panel opened then would stay behind the win.
    if (m_HasInfo && !g_GameScene->IsLevelComplete())
    {
        if (IInfoDisplay* panel = g_GameScene->GetInfoPanel())
        {
            // The panel may keep the callback longer than the object lives, so the token is tested
            // before the object is used.
            panel->SetFillCallback([weak = GetLifeToken(), this, panel] {
                if (!weak.expired())
                    FillInfoPanel(*panel);
            });
            panel->Show(GetWorldTransform().position, false);
        }
    }
}

void CBasePathObject::Deselect(bool keepInfo)
{
    HideSelectors();
    if (!g_GameScene)
        return;
    // Clears whatever is selected, even another object. That is why BW_LEAVE first asks whether
    // the selection is its own.
    g_GameScene->GetField().SetSelectedObject(nullptr);
    if (keepInfo)
        return;
    if (IInfoDisplay* panel = g_GameScene->GetInfoPanel())
        panel->Hide();
}

void CBasePathObject::RefreshSelection()
{
    if (!g_GameScene)
        return;
    // The selected object may be a different one: a change in stock or routes can alter its colour
    // as well.
    if (CBasePathObject* selected = g_GameScene->GetField().GetSelectedObject())
        selected->Select();
}

void CBasePathObject::FillInfoPanel(IInfoDisplay& panel)
{
    panel.ClearLines();
    panel.SetCaption(GetConfigKey());
    int line = 0;
    PrependInfo(panel, line);
    if (!m_Complete)
    {
        if (m_Config && !m_Config->needs.empty())
        {
            panel.SetLine(line, E_INFO_LINE_NEED, "");
            for (const auto& [id, count] : m_Config->needs)
                panel.SetLineItems(line, id, count);
            ++line;
        }
        // An override replaces the record's list as a whole. An empty override therefore shows no
        // line, even if the record gives something.
        const Items* gives = m_GivesOverride ? m_GivesOverride : (m_Config ? &m_Config->gives : nullptr);
        if (gives && !gives->empty())
        {
            panel.SetLine(line, E_INFO_LINE_GIVES, "");
            for (const auto& [id, count] : *gives)
                panel.SetLineItems(line, id, count);
            ++line;
        }
        // The selected object's Select returns after the colour change, so this does not open the
        // panel again.
        if (!m_GivesOverride)
            RefreshSelection();
    }
    // What the object is for, also once it is complete (a building at its last level).
    if (m_Config && !m_Config->info.empty())
    {
        panel.SetLine(line, E_INFO_LINE_CUSTOM, m_Config->info);
        ++line;
    }
    AppendInfo(panel, line);
    panel.Relayout();
}

void CBasePathObject::ShowBlockedEffect()
{
    CBaseWidget* container = m_Container.Get();
    if (!container)
        return;
    // Lets the tint reach the pictures inside the container.
    container->SetCascadeColorChange(true);
    // The scale targets below are absolute, so the sign has to be carried along; a flipped object
    // would otherwise turn round during the pulse.
    const float sign = container->GetScale().x < 0.0f ? -1.0f : 1.0f;
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CColorToAction(0.2f, container, TVZ::Color::FromPacked(0xFFFF5050),
                                                 helpers::EasingType_Linear, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(0.2f, container, TVZ::Vector(0.85f * sign, 0.85f, 0.0f),
                                                 helpers::EasingType_SineIn, 0.2f));
    queue->AddAction(new helpers::CColorToAction(0.2f, container, TVZ::Color::FromPacked(0xFFFFFFFF),
                                                 helpers::EasingType_Linear, 0.0f));
    // A round ends at scale 0.75 and full white, the state from which the repeat starts.
    queue->AddAction(new helpers::CScaleToAction(0.2f, container, TVZ::Vector(0.75f * sign, 0.75f, 0.0f),
                                                 helpers::EasingType_Linear, -1.0f));
    queue->SetRepeatType(helpers::RepeatType_Count, 2);
    AddChild(queue);
}

void CBasePathObject::ActivateQuestMark()
{
    if (CQuestMark* mark = m_QuestMark.Get())
    {
        mark->SetVisible(true);
        mark->SetDisabled(false);
        mark->SetUpdatable(true);
    }
    if (!g_GameScene)
        return;
    // The field registers the object even when it has no mark widget, and the state is set at once
    // by UpdateQuestMark.
    g_GameScene->GetField().AddQuestMarkedObject(this);
    UpdateQuestMark();
}

void CBasePathObject::UpdateQuestMark()
{
    CQuestMark* mark = m_QuestMark.Get();
    if (!mark)
        return;
    Items scratch;
    // Checks without paying, so the mark can be renewed as often as the stock changes.
    if (CheckNeeds(scratch, true))
        mark->SetReady();
    else
        mark->SetUnready();
}

void CBasePathObject::MoveSelectors(float dx, float dy)
{
    // The three move together, so the position of the green one, printed by the key handler, holds
    // for the others too.
    for (ui::CImageWidget* selector : {m_RedSelector.Get(), m_OrangeSelector.Get(), m_GreenSelector.Get()})
    {
        if (selector)
            selector->SetPosition(selector->GetPosition() + TVZ::Vector(dx, dy, 0.0f));
    }
}

ReturnCodes CBasePathObject::OnWidgetEvent(CBaseWidget* widget, ui::CBaseWidget_EventType type,
                                           const ui::CBaseWidget_EventData& data)
{
    (void)widget;
    // Without a scene, or once the level is won, events pass through untouched.
    if (!g_GameScene || g_GameScene->IsLevelComplete())
        return ui::RC_CONTINUE;
    switch (type)
    {
    case ui::BW_MOUSE_UP:
        // The click script runs after OnClick, whatever OnClick returned.
        OnClick();
        RunScript(m_ClickScript);
        return ui::RC_CONSUMED;
    case ui::BW_MOVE_INSIDE:
        Select();
        return ui::RC_CONSUMED;
    case ui::BW_LEAVE:
        // Leaving takes away only this object's own selection, and the move goes on to the
        // objects below, one of which may be the one the pointer is now on.
        if (g_GameScene->GetField().GetSelectedObject() == this)
            Deselect(false);
        else
            HideSelectors();
        return ui::RC_CONTINUE;
    case ui::BW_KEY_UP:
        if (g_GameScene->GetField().GetSelectedObject() == this)
        {
            // A released arrow key moves the selectors by one unit; y grows downwards, so up is
            // -1.
            if (data.key == TVZ::VK_UP)
                MoveSelectors(0.0f, -1.0f);
            else if (data.key == TVZ::VK_DOWN)
                MoveSelectors(0.0f, 1.0f);
            else if (data.key == TVZ::VK_LEFT)
                MoveSelectors(-1.0f, 0.0f);
            else if (data.key == TVZ::VK_RIGHT)
                MoveSelectors(1.0f, 0.0f);
            if (const ui::CImageWidget* green = m_GreenSelector.Get())
            {
                const CBaseWidget* container = m_Container.Get();
                // Undoes the mirroring of OnAddedToParent: a flipped object's selector at -12 is
                // printed as 12, the value a record would hold.
                const float x = container && container->GetScale().x < 0.0f ? -green->GetPosition().x
                                                                            : green->GetPosition().x;
                TVZ::PrintNote("new pos: %d %d", static_cast<int>(x), static_cast<int>(green->GetPosition().y));
            }
        }
        return ui::RC_CONTINUE;
    default:
        return ui::RC_CONTINUE;
    }
}

bool CBasePathObject::OnClick()
{
    return false;
}

CGameActionManager* CBasePathObject::GetOrderQueue()
{
    // The null without a scene makes AskForOrder answer false.
    return g_GameScene ? &CGameActionManager::GetSceneQueue() : nullptr;
}

bool CBasePathObject::AskForOrder(int kind, int performer)
{
    CGameActionManager* queue = GetOrderQueue();
    return queue && queue->AddAction(this, kind, performer);
}

void CBasePathObject::RunScript(const std::string& text)
{
    if (text.empty())
        return;
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (!lua.IsStarted())
        return;
    // The script may call the game's functions, so they must be registered before the text runs.
    if (IGameScriptApi* api = CGameServices::GetScriptApi())
        api->EnsureRegistered();
    RunBoundScript(lua, text);
}

void CBasePathObject::RunBoundScript(TVZ::CLuaManager& lua, const std::string& text)
{
    lua.RunWithThisAs(this, text);
}

ui::CImageWidget* CBasePathObject::AddPicture(const std::string& path)
{
    auto* picture = Create<ui::CImageWidget>();
    picture->SetTexture(path);
    // As a child of the container the picture takes on its scale, rotation and flip.
    if (CBaseWidget* container = m_Container.Get())
        container->AddChild(picture);
    return picture;
}

void CBasePathObject::LowerLayer(int amount)
{
    // A parent that sorts by layer puts the object in its new place.
    SetLayer(GetLayer() - amount);
}

// --- the work cycle ------------------------------------------------------------------------------

float CBasePathObject::GetWorkFactor()
{
    // The factor multiplies the time step in Update, with 1 as normal speed. A bonus of 1.5 and
    // boots of 2 give 3, so a take time of 6 passes in 2.
    if (!g_GameScene)
        return 1.0f;
    float factor = 1.0f;
    if (const IBonusEffects* bonuses = g_GameScene->GetBonusManager())
        factor *= bonuses->GetWorkingEffect(IBonusEffects::KIND_WORK);
    if (const IBoosterEffects* boosters = g_GameScene->GetBoosterManager())
    {
        if (boosters->IsBoosterActive("boots"))
            factor *= boosters->GetBoosterEffect("boots");
    }
    return factor;
}

// Starts work in one of two ways: with a positive take time Update later calls CompleteWork, while
// without a record or with a time of 0 or less the work completes inside this call. A caller must
// therefore expect onComplete to run before StartWork returns.
void CBasePathObject::StartWork(std::function<void()> onComplete)
{
    m_OnComplete = std::move(onComplete);
    // What was paid is spent now: nothing is given back any more.
    m_PaidNeeds.clear();
    // The payment may sit in the queued order instead of the object, and RefundNeeds looks there
    // first, so both lists are cleared.
    if (std::shared_ptr<SGameAction> action = GetQueuedAction())
        action->paid.clear();
    if (g_GameScene)
    {
        CField& field = g_GameScene->GetField();
        IInfoDisplay* panel = g_GameScene->GetInfoPanel();
        // A working object takes no touch, so its selection and panel go. If another object is
        // selected, its panel stays open.
        if (field.GetSelectedObject() == this)
        {
            HideSelectors();
            field.SetSelectedObject(nullptr);
            if (panel)
                panel->Hide();
        }
        else if (field.GetSelectedObject() == nullptr && panel)
        {
            panel->Hide();
        }
    }
    const float takeTime = m_Config ? m_Config->take_time : 0.0f;
    m_TakeTime = takeTime;
    // Neither CompleteWork nor ResetWork switches touch on again.
    SetCatchTouch(false);
    if (takeTime > 0.0f)
    {
        // m_WorkTime is not set here: CompleteWork and ResetWork leave it at 0 for the next run.
        m_Working = true;
        if (ui::CSliderWidget* bar = m_ProgressBar.Get())
        {
            bar->SetVisible(true);
            bar->SetPercent(0.0f, false);
            // The bar layer is shared by many objects; in front, this bar is not covered by its
            // neighbours.
            if (CBaseWidget* parent = bar->GetParent())
                parent->BringChildToFront(bar);
        }
        OnWorkStart();
        RunScript(m_BeforeTakeScript);
        return;
    }
    CompleteWork(false);
}

void CBasePathObject::Take()
{
    StartWork(nullptr);
}

// Ends the work in a fixed order: hook and taken mark, after_take script, the one-time callback,
// the second callback, then the selection colour.
void CBasePathObject::CompleteWork(bool timed)
{
    // Scripts can see the order: the timed work completes before it is marked taken.
    if (timed)
    {
        // Cleared before the hook, so work started from there on begins at 0 and is not wiped
        // afterwards.
        m_WorkTime = 0.0f;
        m_Working = false;
        OnWorkComplete();
        SetTaked(true);
    }
    else
    {
        SetTaked(true);
        OnWorkComplete();
    }
    RunScript(m_AfterTakeScript);
    if (timed)
    {
        if (ui::CSliderWidget* bar = m_ProgressBar.Get())
            bar->SetVisible(false);
    }
    // The callbacks may start new work on the object: each runs from a copy, once.
    const std::weak_ptr<const void> alive = GetLifeToken();
    // The member is emptied before the call, so a callback that starts new work can store its own
    // function there. Running it may also delete the object, hence the token test that follows.
    std::function<void()> onComplete = std::exchange(m_OnComplete, nullptr);
    if (onComplete)
        onComplete();
    if (alive.expired())
        return;
    // Unlike m_OnComplete this one stays set and runs at each completion; the copy keeps the
    // function alive if the callback replaces the member.
    if (std::function<void()> second = m_SecondCallback)
        second();
    if (alive.expired())
        return;
    RefreshSelection();
}

ReturnCodes CBasePathObject::Update(float dt)
{
    if (!g_GameScene)
        return ui::RC_CONTINUE;
    const ReturnCodes result = CBaseWidget::Update(dt);
    // Idle objects stop here, as do those whose work time has already reached the take time.
    if (!m_Working || !m_Config || !(m_Config->take_time > m_WorkTime))
        return result;
    // Work time runs faster or slower than real time: a step of 0.5 with a factor of 2 adds 1.
    m_WorkTime += dt * GetWorkFactor();
    const float takeTime = m_Config->take_time;
    // The last step may overshoot, so 4.1 of 4 is shown as 1.
    if (ui::CSliderWidget* bar = m_ProgressBar.Get())
        bar->SetPercent(std::min(1.0f, m_WorkTime / takeTime), false);
    // Stays the last step: a callback may delete the object, and after it just the local result is
    // read.
    if (m_WorkTime >= takeTime)
        CompleteWork(true);
    return result;
}

// Breaks the work off without completing it: no hook, script or callback runs, and m_OnComplete
// and the paid list stay as they are.
void CBasePathObject::ResetWork()
{
    m_Working = false;
    m_WorkTime = 0.0f;
    if (ui::CSliderWidget* bar = m_ProgressBar.Get())
        bar->SetVisible(false);
}

// With checkOnly it just tells whether the stock covers the needs. Otherwise it also lists what is
// lacking or, if nothing is, takes the price at once. The whole list is tested before anything is
// taken, so an uncovered need leaves the stock unchanged.
bool CBasePathObject::CheckNeeds(Items& missing, bool checkOnly)
{
    // T held with "cheats" on covers every need.
    if (CGameServices::GetConfigBool("cheats", false) && CGameServices::IsKeyDown(TVZ::LetterKey('T')))
        return true;
    missing.clear();
    if (!m_Config)
        return true;
    bool covered = true;
    for (const auto& [id, count] : m_Config->needs)
    {
        // Without a scene nothing is held, so a need above 0 is not covered.
        const int held = g_GameScene ? SceneStock().GetHeld(id) : 0;
        if (held < count)
        {
            covered = false;
            // The shortfall: 5 needed with 2 held gives 3. A counter can be negative, so 5 needed
            // with -1 held gives 6; the wide type keeps the negation from overflowing.
            if (!checkOnly)
                missing.emplace_back(id, SaturatedAdd(count, -static_cast<long long>(held)));
        }
    }
    if (checkOnly || !covered || !g_GameScene)
        return covered;
    m_PaidNeeds.clear();
    for (const auto& [id, count] : m_Config->needs)
    {
        // Paying shows as a negative amount at the object, so a count of 5 pops up as -5.
        ShowPopUp(id, SaturatedAdd(0, -static_cast<long long>(count)), IPopUps::AT_WIDGET, this);
        SceneStock().Take(id, count);
        // Remembered so that RefundNeeds can return exactly this until StartWork clears it.
        m_PaidNeeds.emplace_back(id, count);
    }
    return true;
}

CBasePathObject::Items CBasePathObject::TakePaidNeeds()
{
    // Leaves the object's list empty, so the caller alone now holds the payment and a refund
    // through the object cannot give it back twice.
    return std::exchange(m_PaidNeeds, Items());
}

void CBasePathObject::RefundNeeds()
{
    // While an order is queued, its list is the one refunded; the object's own is used just
    // without an order.
    if (std::shared_ptr<SGameAction> action = GetQueuedAction())
    {
        RefundNeeds(action->paid);
        return;
    }
    RefundNeeds(m_PaidNeeds);
}

void CBasePathObject::RefundNeeds(Items& paid)
{
    // Emptied before anything is given, so a second refund, even one started meanwhile, finds
    // nothing. Without a scene the list is dropped.
    const Items list = std::exchange(paid, Items());
    if (!g_GameScene)
        return;
    for (const auto& [id, count] : list)
    {
        SceneStock().Give(id, count);
        ShowPopUp(id, count, IPopUps::AT_WIDGET, this);
    }
}

void CBasePathObject::HandOut(const Items& list, CBaseWidget* performer)
{
    // Giving items and running the store script can delete the object; the token tells before
    // members are used again.
    const std::weak_ptr<const void> alive = GetLifeToken();
    for (const auto& [id, count] : list)
    {
        // Asked for each entry, as the scene may go away while an earlier one is given.
        if (!g_GameScene)
            return;
        const int place = performer ? IPopUps::AT_WIDGET : IPopUps::AT_HOUSE;
        // Neither a counter's name nor an inventory id: such an entry gets no pop-up.
        const bool known = g_GameScene->GetResources().FindIndex(id) >= 0 || !ParseInventoryItemId(id).empty();
        const int index = SceneStock().Give(id, count);
        // An index means a level counter was raised. For wood, index 1, "trophy_6" and "trophy_13"
        // advance by the count; other items give a negative index and advance none.
        if (index >= 0)
        {
            ProgressTrophy(RESOURCE_TROPHIES[static_cast<size_t>(index)].first, count);
            ProgressTrophy(RESOURCE_TROPHIES[static_cast<size_t>(index)].second, count);
        }
        if (known)
            ShowPopUp(id, count, place, performer);
    }
    if (alive.expired())
        return;
    // Runs once after the whole list, also when the list was empty.
    RunScript(m_StoreScript);
    if (alive.expired())
        return;
    OnResourcesGiven();
    RefreshSelection();
}

void CBasePathObject::GiveResources(CBaseWidget* performer)
{
    // A copy: scripts run by the counters' hooks may change the record or the override.
    const Items list = m_GivesOverride ? *m_GivesOverride : (m_Config ? m_Config->gives : Items());
    HandOut(list, performer);
}

void CBasePathObject::GiveResourceList(const Items& list)
{
    // Copied because the caller's list may change during the hand-out; without a performer the
    // pop-ups start at the house.
    HandOut(Items(list), nullptr);
}

void CBasePathObject::HideResource(CBaseWidget* widget)
{
    if (!widget)
        return;
    auto* queue = Create<helpers::CActionQueue>();
    // Marks a hide as running; the callback at the end of the queue clears it.
    m_PendingHide.Reset(queue);
    queue->AddAction(new helpers::CHideAction(0.5f, widget, helpers::EasingType_SineOutIn, 0.0f));
    // The widget grows by 0.2 and then shrinks by 0.4, so it ends 0.2 below its first scale.
    queue->AddAction(
        new helpers::CScaleByAction(0.2f, widget, TVZ::Vector(0.2f, 0.2f, 0.0f), helpers::EasingType_SineOutIn, -1.0f));
    queue->AddAction(new helpers::CScaleByAction(0.2f, widget, TVZ::Vector(-0.4f, -0.4f, 0.0f),
                                                 helpers::EasingType_SineOutIn, -1.0f));
    auto* done = new helpers::CCallbackAction([this] { m_PendingHide.Reset(nullptr); });
    // The callback writes to a member, so it is tied to the object's life.
    done->SetGuard(GetLifeToken());
    queue->AddAction(done);
    AddChild(queue);
}
