#pragma once

#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;

// What a button's click handler is told.
enum CButtonWidget_EventType
{
    ButtonEvent_Clicked = 0,
    ButtonEvent_ClickedDisabled = 1
};

// A push button drawn with four state pictures (normal, over, clicked, disabled) from a folder
// or an atlas prefix. Posts dispatcher event 0 after a click and 1 after a click while disabled.
class CButtonWidget : public CBaseWidget
{
public:
    using ClickHandler = std::function<void(CButtonWidget*, CButtonWidget_EventType)>;

    CButtonWidget() = default;
    ~CButtonWidget() override;

    void Init() override;
    bool HitTest(const TVZ::Vector& point) override;
    void OnSizeChanged() override;
    // "texture", "use_alpha", "sound".
    void LoadFromXml(const pugi::xml_node& element) override;
    void OnDisabledChanged() override;
    // Disabled while the disabled picture shows, unless disabled clicks are wanted.
    bool IsDisabled() const override;
    void SetScale9(bool scale9) override;

    virtual bool GetUseAlpha() const { return m_UseAlpha; }
    virtual void SetUseAlpha(bool useAlpha) { m_UseAlpha = useAlpha; }
    virtual const std::string& GetSound() const { return m_Sound; }
    virtual void SetSound(const std::string& sound) { m_Sound = sound; }
    virtual bool IsDisabledClickable() const { return m_DisabledClickable; }
    virtual void SetDisabledClickable(bool clickable) { m_DisabledClickable = clickable; }

    // Loads normal.png, over.png, clicked.png and disabled.png (or normal.png) of a folder.
    void SetTexture(const std::string& folder);

    // The state pictures, in the order of the states.
    enum State
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_CLICKED = 2,
        STATE_DISABLED = 3,
        STATE_COUNT = 4
    };

    CImageWidget* GetPicture(int state) const;
    // The state now shown (-1 before the pictures exist).
    int GetState() const { return m_State; }
    // The state picture now shown.
    CImageWidget* GetCurrent() const { return GetPicture(m_State); }

    ClickHandler m_ClickHandler;

private:
    ReturnCodes OnEvent(CBaseWidget_EventType type, const CBaseWidget_EventData& data);
    // Hides the current picture and shows the picture of another state.
    void Show(int state);
    bool IsShowing(int state) const { return m_State == state; }
    void PostEvent(int id, const TVZ::Vector& position);

    bool m_UseAlpha = false;
    std::string m_Sound = "button_click";
    bool m_DisabledClickable = false;
    COwnedChild<CImageWidget> m_Pictures[STATE_COUNT];
    int m_State = -1;
    bool m_ClearingDisabled = false;
    bool m_SpreadingSize = false;
};
} // namespace TVZ::tarvel::ui
