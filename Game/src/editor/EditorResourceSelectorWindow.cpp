/*
 * Turns a layout of tagged buttons into a palette that passes the clicked button's name to the
 * open level editor as an object type. Setup picks the layout and binds the clicks and the key
 * listener; both ways out end in Hide.
 */
#include "editor/EditorResourceSelectorWindow.h"

#include "editor/SceneEditor.h"
#include "platform/KeyMap.h"
#include "ui/ButtonWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel::ui;

CEditorResourceSelectorWindow* CEditorResourceSelectorWindow::Create()
{
    return TVZ::tarvel::Create<CEditorResourceSelectorWindow>();
}

void CEditorResourceSelectorWindow::Setup(bool resources)
{
    InitFromLayout(resources ? RESOURCES_LAYOUT : BUILDINGS_LAYOUT,
                   resources ? "Resource selector" : "Buildings selector");
    // One pair of palettes for each editor, which they go with.
    SetPersistent(false);
    // The listener below closes the palette on Escape.
    SetCloseOnEsc(false);
    if (CBaseWidget* holder = FindPart<CBaseWidget>(TAG_HOLDER, "type button holder"))
    {
        for (CBaseWidget* child : holder->GetChildren())
        {
            auto* button = dynamic_cast<CButtonWidget*>(child);
            // Children of another class or tag are skipped, so the holder can also contain plain
            // decoration.
            if (!button || button->GetTag() != TAG_TYPE_BUTTON)
                continue;
            // Any click, on an enabled or a disabled button.
            button->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget* clicked, CButtonWidget_EventType) {
                // The token is tested first because the handler holds a bare pointer to the
                // window.
                if (!life.expired())
                    OnTypeButton(clicked->GetName());
            };
        }
    }
    SetListener([this](CBaseWidget*, CBaseWidget_EventType type, const CBaseWidget_EventData& data) {
        if (type == BW_KEY_UP && data.key == TVZ::VK_ESCAPE)
            Hide();
        return RC_CONTINUE;
    });
}

void CEditorResourceSelectorWindow::OnTypeButton(const std::string& type)
{
    // With no editor open nothing is added, but the palette still closes.
    if (CSceneEditor* editor = CSceneEditor::GetOpen())
        editor->AddObject(type);
    Hide();
}

void CEditorResourceSelectorWindow::PlayShowAnimation()
{
    SetOpacity(255.0f);
}

void CEditorResourceSelectorWindow::PlayHideAnimation()
{
    SetOpacity(0.0f);
}
