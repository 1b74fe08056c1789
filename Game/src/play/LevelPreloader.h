#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

// The loading screen over a level: the level number, a sketch of the level and a random fact,
// then a pulsing prompt once the level is built; the player's click (or key) starts the level.
// While it blocks, its update stops the scene's walk, so nothing below it runs.
class CLevelPreloader : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/preloader.xml";
    enum ETag
    {
        TAG_LOADING = 1000,
        TAG_FACT = 1001,
        TAG_PROMPT = 1002,
        TAG_LEVEL = 1003,
        TAG_SKETCH = 1005
    };

    CLevelPreloader() = default;

    // Hides the cursors, loads the layout and draws a fact.
    void Init() override;
    // Presses reach nothing below the preloader.
    TVZ::tarvel::ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    // Starts the level once it is ready (with the "before_start_level" hook); always consumed.
    TVZ::tarvel::ui::ReturnCodes OnMouseUp(const TVZ::Vector& position, int button) override;
    // Starts the level once it is ready (no hook; with "cheats" R does nothing); always consumed.
    TVZ::tarvel::ui::ReturnCodes OnKeyUp(int key) override;
    // The children's update; 2 while blocking.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    virtual bool IsBlocking() const { return m_Blocking; }
    virtual void SetBlocking(bool blocking) { m_Blocking = blocking; }

    // The level's number and sketch.
    void SetLevel(int level, bool gv);
    // The level is built: the loading text goes, the prompt comes and pulses.
    void ShowReady();

    bool IsReady() const { return m_Ready; }
    bool IsStarted() const { return m_Started; }
    // The sketch of a level.
    static std::string GetSketchPath(int level, bool gv);

private:
    void PulsePrompt();
    // Fades the preloader out and destroys it.
    void Start();

    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Loading;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Prompt;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_LevelText;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Fact;
    bool m_Blocking = false;
    TVZ::Vector m_PromptScale;
    TVZ::Vector m_PromptBigScale;
    bool m_Ready = false;
    bool m_Started = false;
};
