/*
 * Fills the booster window from a booster id and hides the information panel when the window
 * opens. Init has to run first, because the parts that ShowBooster fills come from the layout.
 */
#include "play/windows/BoosterWindow.h"

#include "level/GameScene.h"
#include "level/InfoDisplay.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

using namespace TVZ::tarvel::ui;

void CBoosterWindow::Init()
{
    InitFromLayout(LAYOUT, "Booster window");
    SetOpenSound(OPEN_SOUND);
    SetCloseSound(CLOSE_SOUND);
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

// Only fills in the content and does not open the window. The id is the middle of each key: "x"
// gives the texts booster_x_title and booster_x_text and the picture booster_x_big.png. A part
// missing from the layout is skipped, and the others are still filled.
void CBoosterWindow::ShowBooster(const std::string& id)
{
    m_Id = id;
    if (auto* title = FindPart<CTextWidget>(TAG_TITLE, "title"))
        title->SetText(CWidgetServices::GetText("booster_" + id + "_title"));
    if (auto* text = FindPart<CTextWidget>(TAG_TEXT, "description"))
        text->SetText(CWidgetServices::GetText("booster_" + id + "_text"));
    if (auto* image = FindPart<CImageWidget>(TAG_IMAGE, "picture"))
        image->SetTexture("images/hud/tools/booster_" + id + "_big.png");
}

void CBoosterWindow::OnShow()
{
    // Without a scene there is no panel to ask for, so the window can also open outside a level.
    if (IInfoDisplay* panel = g_GameScene ? g_GameScene->GetInfoPanel() : nullptr)
        panel->Hide();
}
