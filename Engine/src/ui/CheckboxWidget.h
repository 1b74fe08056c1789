#pragma once

#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <functional>
#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;

// What a checkbox's change handler is told.
enum CCheckboxWidget_EventType
{
    CheckboxEvent_Checked = 0,
    CheckboxEvent_Unchecked = 1
};

// A two-state box drawn with five pictures: normal and over show it unchecked, clicked and
// clicked_over checked, and disabled while it takes no input.
class CCheckboxWidget : public CBaseWidget
{
public:
    using ChangeHandler = std::function<void(CCheckboxWidget*, CCheckboxWidget_EventType)>;

    enum State
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_CLICKED = 2,
        STATE_CLICKED_OVER = 3,
        STATE_DISABLED = 4,
        STATE_COUNT = 5
    };

    CCheckboxWidget() = default;
    ~CCheckboxWidget() override;

    void Init() override;
    bool HitTest(const TVZ::Vector& point) override;
    void OnSizeChanged() override;
    // "sound", "texture", "use_alpha".
    void LoadFromXml(const pugi::xml_node& element) override;
    void OnDisabledChanged() override;
    void SetScale9(bool scale9) override;

    virtual const std::string& GetSound() const { return m_Sound; }
    virtual void SetSound(const std::string& sound) { m_Sound = sound; }
    virtual bool GetUseAlpha() const { return m_UseAlpha; }
    virtual void SetUseAlpha(bool useAlpha) { m_UseAlpha = useAlpha; }

    // Loads normal.png, over.png, clicked.png, clicked_over.png and disabled.png (or normal.png).
    void SetTexture(const std::string& folder);

    // Shows the checked or unchecked box without calling the change handler.
    void SetChecked(bool checked);
    // The state shown; while disabled, the state it had (and shows again when enabled).
    bool IsChecked() const;

    CImageWidget* GetPicture(int state) const;
    int GetState() const { return m_State; }
    CImageWidget* GetCurrent() const { return GetPicture(m_State); }

    ChangeHandler m_ChangeHandler;

private:
    ReturnCodes OnEvent(CBaseWidget_EventType type);
    void Show(int state);
    bool IsShowing(int state) const { return m_State == state; }
    // Calls the change handler, then plays the sound; nothing without a handler.
    void NotifyChange(CCheckboxWidget_EventType event);

    std::string m_Sound = "checkbox_click";
    bool m_UseAlpha = false;
    COwnedChild<CImageWidget> m_Pictures[STATE_COUNT];
    int m_State = -1;
    bool m_CheckedWhileDisabled = false;
    bool m_SpreadingSize = false;
};
} // namespace TVZ::tarvel::ui
