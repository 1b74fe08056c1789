#pragma once

#include "core/Config.h"
#include "ui/ButtonWidget.h"
#include "ui/WindowWidget.h"

namespace TVZ::tarvel::helpers
{
// The window that asks the player to rate the game after enough time in it: due after 30
// minutes of play, once more 60 minutes after a postponement, never after a rating or a second
// postponement. The answers are kept in "ratemyapp_config.cfg" of the save folder; the rate
// button opens the configured "rate_link" (http and https links only).
class CRateMyAppHelper : public ui::CWindowWidget
{
public:
    static constexpr const char* kConfigFile = "ratemyapp_config.cfg";
    static constexpr const char* kLayout = "xml/screens/common/ratemyapp.xml";
    static constexpr int kRateTag = 100;
    static constexpr int kLaterTag = 101;
    static constexpr double kFirstDelay = 1800.0;  // seconds of play
    static constexpr double kSecondDelay = 3600.0; // after one postponement

    // Reads the answers of earlier runs (all false when the file is missing or unreadable).
    CRateMyAppHelper();

    // The layout, with the two buttons wired to their answers.
    void Init() override;
    // Whether the prompt is due now; when it is, the running time starts again from 0.
    bool NeedToShow();
    void OnRateClicked(ui::CButtonWidget* button, ui::CButtonWidget_EventType event);
    void OnLaterClicked(ui::CButtonWidget* button, ui::CButtonWidget_EventType event);

    const TVZ::CConfig& GetStore() const { return m_Store; }

private:
    bool Flag(const char* key) const;
    void Save();
    void Wire(int tag, void (CRateMyAppHelper::*answer)(ui::CButtonWidget*, ui::CButtonWidget_EventType));

    TVZ::CConfig m_Store;
};
} // namespace TVZ::tarvel::helpers
