#pragma once

#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace TVZ::tarvel::ui
{
class CSliderWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The loading screen of a run (the scene "preloader"), not the level preloader of the game scene:
// a loading thread reads the sound list and makes, one step at a time, the windows and tables
// the rest of the game takes for granted, while a bar and a percentage follow it at most one
// full bar a second. Then the scene named by "after_preloader_scene" follows. The thread is
// stopped and joined when the scene goes or the program ends, whatever it was doing.
class CScenePreloader : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/preloader/preloader.xml";
    enum ETag
    {
        TAG_BAR = 100,
        TAG_LABEL = 101,
        TAG_CURTAIN = 200
    };
    // The thread's sleeps: before its first step, and after each step.
    static constexpr int FIRST_SLEEP_MS = 500;
    static constexpr int STEP_SLEEP_MS = 33;

    // One step of the loading thread: the fraction shown once it begins, and what it makes.
    struct SStep
    {
        float fraction;
        std::function<void()> make;
    };

    CScenePreloader() = default;
    // Stops and joins the loading thread.
    ~CScenePreloader() override;

    // The layout, then the loading thread.
    void Init() override;
    // The shown fraction follows the thread's; at 1 the curtain closes and the next scene follows.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // Changes to the scene named by "after_preloader_scene".
    void Finish();
    // The body of the loading thread.
    void LoadingThread();

    // The loading thread's steps, in order (each makes its object only when it does not exist).
    static std::vector<SStep> GetSteps();
    // Stops the loading thread of the preloader in existence (the program's end).
    static void StopLoading();
    // Whether a preloader's loading thread runs (or has ended without being joined yet).
    static bool IsAnyLoading();

    float GetShown() const { return m_Shown; }
    float GetTarget() const { return m_Target.load(std::memory_order_relaxed); }
    bool IsLoading() const { return m_Loader.joinable(); }

protected:
    // Starts the loading thread (a test may run the scene without one).
    virtual void StartLoading();
    void SetTarget(float target) { m_Target.store(target, std::memory_order_relaxed); }

private:
    // Stops the thread at its next step or sleep and waits for it.
    void JoinLoader();
    // Sleeps, or returns false at once when the thread is to stop.
    bool SleepFor(int milliseconds);
    // Takes the main mutex, unless the thread is to stop first (false).
    bool LockMain(std::unique_lock<std::recursive_mutex>& lock);
    bool IsStopping();

    CWidgetRef<TVZ::tarvel::ui::CSliderWidget> m_Bar;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_Label;
    float m_Shown = 0.0f;
    // Written by the loading thread only.
    std::atomic<float> m_Target{0.0f};

    std::thread m_Loader;
    std::mutex m_StopMutex;
    std::condition_variable m_StopSignal;
    bool m_Stopping = false;
};
