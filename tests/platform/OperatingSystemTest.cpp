/*
 * Feeds SDL events to the operating-system layer and checks what comes out: handler calls, input
 * state, focus, window mode and how long a loop turn may wait. Send hands an event straight to
 * HandleEvent, while Push puts it in SDL's queue, from which RunTurn, Run or a key press looking
 * for its text takes it. The fixture therefore starts SDL's event system and empties its queue
 * before a test. The WindowFit tests send no events; they give a TestApplication a made-up screen
 * and check which window size it leads to.
 */
#include "TestApplication.h"

#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"
#include "platform/KeyMap.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace TVZ;

namespace
{
// An application without a window, with the event queue running so that events can be pushed.
class WindowEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Several tests count turns or check that the queue is empty, so an event left from
        // start-up would shift their results.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        App().m_PlayersManager.Init(2);
    }
    // m_Test is a member of the fixture, so it is built before SDL_Init and destroyed only after
    // this SDL_Quit.
    void TearDown() override { SDL_Quit(); }

    CGameApplication& App() { return m_Test.App(); }
    COperatingSystem& Os() { return m_Test.Os(); }

    // Only the scancode and the modifiers are filled in; keysym.sym stays 0, so the expected key
    // codes have to follow from the scancode.
    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event is zeroed and the copy stops one byte short, so the text ends in a 0 byte; a
        // longer text would be cut.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        return e;
    }
    static SDL_Event Window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        return e;
    }
    static SDL_Event Move(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Where the window's pixel lands in design coordinates.
    Vector Converted(int x, int y)
    {
        // SetMousePosition overwrites the stored position; putting the old one back keeps later
        // checks from seeing this probe.
        const Vector kept = App().m_InputState.m_MousePosition;
        App().m_InputState.SetMousePosition(x, y, true);
        const Vector converted = App().m_InputState.m_MousePosition;
        App().m_InputState.m_MousePosition = kept;
        return converted;
    }
    static SDL_Event Wheel(float preciseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = preciseY;
        // The cast truncates: a turn of 0.5 gives y = 0 and can be seen only in preciseY.
        e.wheel.y = static_cast<Sint32>(preciseY);
        e.wheel.direction = direction;
        return e;
    }
    void Send(const SDL_Event& e) { Os().HandleEvent(e); }
    // SDL_PushEvent copies the event and returns 1 only when it was queued; 0 means a filter
    // dropped it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    TestApplication m_Test;
};
} // namespace

TEST_F(WindowEvents, WheelNotchesAreTheDeltaOver120TruncatedWithAZoomEvent)
{
    const struct
    {
        float turn; // SDL's wheel turn; a delta of 120 is one turn
        Uint32 direction;
        // The division drops the fraction: 0.5 turn is a delta of 60, and 60 / 120 is 0, yet the
        // handler is still called, with 0. A flipped direction turns the sign, so 1.0 gives -1.
        std::vector<int> notches;
        // One zoom event per wheel event: the sign alone picks 1.1 or 0.9, so three notches zoom
        // no more than one.
        std::vector<float> zoom;
    } cases[] = {
        {-2.0f, SDL_MOUSEWHEEL_NORMAL, {-2}, {0.9f}},
        {0.5f, SDL_MOUSEWHEEL_NORMAL, {0}, {1.1f}}, // delta +60
        {1.0f, SDL_MOUSEWHEEL_NORMAL, {1}, {1.1f}},
        {3.0f, SDL_MOUSEWHEEL_NORMAL, {3}, {1.1f}},
        {-0.5f, SDL_MOUSEWHEEL_NORMAL, {0}, {0.9f}},
        {1.0f, SDL_MOUSEWHEEL_FLIPPED, {-1}, {0.9f}},
        {0.0f, SDL_MOUSEWHEEL_NORMAL, {}, {}}, // a horizontal turn is not handled
    };
    App().m_InputState.m_MousePosition = Vector(12.0f, -34.0f);
    for (const auto& c : cases)
    {
        std::vector<int> got;
        std::vector<float> zoom;
        App().SetMouseWheelHandler([&](int n) { got.push_back(n); });
        // The listener of the case before captured that case's zoom vector, which is gone by now;
        // left registered, it would write into it.
        App().m_InputState.m_Dispatcher.RemoveAllEventListeners();
        App().m_InputState.m_Dispatcher.AddEventListener(0, [&](const SDispatcherEvent& e) {
            zoom.push_back(e.value);
            EXPECT_EQ(e.position, Vector(12.0f, -34.0f));
        });
        Send(Wheel(c.turn, c.direction));
        EXPECT_EQ(got, c.notches) << "turn " << c.turn;
        EXPECT_EQ(zoom, c.zoom) << "turn " << c.turn;
    }
}

TEST_F(WindowEvents, TypedCharacterIsStoredBeforeTheKeySlotAndTheFlagAfter)
{
    std::wstring typedAtSlot;
    // Starts as true so that the check for false below also fails if the handler never runs.
    bool flagAtSlot = true;
    int keyAtSlot = 0;
    App().SetKeyDownHandler([&](int key) {
        keyAtSlot = key;
        typedAtSlot = App().m_InputState.m_TypedChar;
        flagAtSlot = App().m_InputState.m_Keys[key];
    });
    // The text already waits in the queue when the key press is handled; the press looks there for
    // its character and removes it.
    Push(Text("é"));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_E));
    EXPECT_EQ(keyAtSlot, 'E');
    EXPECT_EQ(typedAtSlot, L"é");
    EXPECT_FALSE(flagAtSlot);
    EXPECT_TRUE(App().m_InputState.m_Keys['E']);
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0); // the text was taken

    Send(Key(SDL_KEYUP, SDL_SCANCODE_E));
    EXPECT_FALSE(App().m_InputState.m_Keys['E']);
}

TEST_F(WindowEvents, KeysWithoutTextKeepTheLastCharacterOrTypeTheirControlCharacter)
{
    // No text event is queued here, so a control character can come only from the key itself,
    // while Shift and the left arrow leave what was typed before.
    const struct
    {
        SDL_Scancode scancode;
        std::wstring typed;
    } cases[] = {
        {SDL_SCANCODE_LSHIFT, L"x"}, // nothing typed: the last character stays
        {SDL_SCANCODE_BACKSPACE, L"\b"},
        {SDL_SCANCODE_TAB, L"\t"},
        {SDL_SCANCODE_RETURN, L"\r"},
        {SDL_SCANCODE_ESCAPE, std::wstring(1, wchar_t(27))},
        {SDL_SCANCODE_LEFT, L"x"},
    };
    for (const auto& c : cases)
    {
        App().m_InputState.SetTypedChar(L'x');
        Send(Key(SDL_KEYDOWN, c.scancode));
        EXPECT_EQ(App().m_InputState.m_TypedChar, c.typed) << SDL_GetScancodeName(c.scancode);
        Send(Key(SDL_KEYUP, c.scancode));
    }
}

TEST_F(WindowEvents, TextOfALaterEventIsNotTaken)
{
    // A key press without text must not steal the text of whatever comes after it.
    Push(Window(SDL_WINDOWEVENT_ENTER));
    // The text is second in the queue, behind a window event; only a text event at the front
    // belongs to the key press being handled.
    Push(Text("q"));
    App().m_InputState.SetTypedChar(L'x');
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(App().m_InputState.m_TypedChar, L"x");
}

TEST_F(WindowEvents, KeysAbove255ReachTheSlotsButSetNoFlag)
{
    std::vector<int> down, up;
    App().SetKeyDownHandler([&](int key) { down.push_back(key); });
    App().SetKeyUpHandler([&](int key) { up.push_back(key); });
    bool before[256];
    std::copy(std::begin(App().m_InputState.m_Keys), std::end(App().m_InputState.m_Keys), before);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(App().m_InputState.m_Keys)));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    // This key is passed as 0x100 plus its scancode: SDL_SCANCODE_AC_BACK is 270, so the handlers
    // get 526, far outside the 256 flags of m_Keys.
    const int key = 0x100 + SDL_SCANCODE_AC_BACK;
    EXPECT_EQ(down, std::vector<int>{key});
    EXPECT_EQ(up, std::vector<int>{key});
}

TEST_F(WindowEvents, AltCombinationsAreTheWindowsAndAltEnterTogglesFullScreen)
{
    std::vector<int> down, up;
    App().SetKeyDownHandler([&](int key) { down.push_back(key); });
    App().SetKeyUpHandler([&](int key) { up.push_back(key); });
    CBasePlayer* profile = App().m_PlayersManager.GetCurrentPlayer();
    ASSERT_NE(profile, nullptr);

    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_F4, KMOD_LALT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    // The application starts in a window, so the first Alt+Enter leads to full screen and the
    // second back; the profile follows at each step.
    EXPECT_TRUE(App().m_Fullscreen);
    EXPECT_TRUE(profile->m_Fullscreen);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_FALSE(App().m_Fullscreen);
    EXPECT_FALSE(profile->m_Fullscreen);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_LALT));
    EXPECT_TRUE(down.empty());
    EXPECT_TRUE(up.empty());
    EXPECT_FALSE(App().m_InputState.m_Keys[VK_MENU]);
    EXPECT_FALSE(App().m_InputState.m_Keys[VK_RETURN]);

    // A key held before Alt is released with Alt held: its release still arrives.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_W, KMOD_LALT));
    EXPECT_EQ(down, std::vector<int>{'W'});
    EXPECT_EQ(up, std::vector<int>{'W'});
    EXPECT_FALSE(App().m_InputState.m_Keys['W']);
}

// Updates between two frames show nothing: on a real clock a turn with no event waits until the
// next frame is due; a clock that waiting does not move keeps the loop's 1 ms.
TEST_F(WindowEvents, ATurnWaitsForTheNextFrameOnlyOnARealClock)
{
    EXPECT_EQ(Os().GetEventWait(), 1);

    int64_t now = 5000;
    // The second argument declares this hand-moved clock a real one, so the wait can be checked to
    // the millisecond without sleeping.
    App().m_TimeManager = new CTimeManager([&now] { return now; }, true);
    App().m_TimeManager->Init();
    // Longer than a frame of 16 ms, so the next update draws. The 4 ms beyond it are not carried
    // over: the first case below still waits the full 16.
    now += 20;
    App().Update(); // the gate opens: a frame is drawn now
    struct Case
    {
        int64_t passed; // since the update
        // The wait is 16 ms less the time passed, but at least 1: 16 - 6 = 10, 16 - 15 = 1, and 40
        // ms, long overdue, gives 1 as well.
        int wait;
    } cases[] = {{0, 16}, {6, 10}, {15, 1}, {40, 1}};
    for (const Case& c : cases)
    {
        now += c.passed;
        EXPECT_EQ(Os().GetEventWait(), c.wait) << c.passed << " ms after the frame";
        now -= c.passed;
    }
    now += 10;
    App().Update(); // 10 ms added up, no frame
    // The 10 ms now come from the update, not from the clock since it: 16 - 10 leaves 6.
    EXPECT_EQ(Os().GetEventWait(), 6);

    // A frame being drawn is shown as soon as it is ready: the turns come every millisecond.
    auto device = std::make_unique<RecordingRenderDevice>();
    RecordingRenderDevice* record = device.get();
    App().m_Render.Init(std::move(device));
    record->drawn = false;
    App().m_Render.BeginFrame();
    App().m_Render.EndFrame();
    EXPECT_EQ(Os().GetEventWait(), 1);
    record->drawn = true;
    // The frame counts as complete only once the device reports it drawn. The clock has not moved
    // meanwhile, so the wait goes back to 6.
    EXPECT_TRUE(App().m_Render.CompleteFrame(false));
    EXPECT_EQ(Os().GetEventWait(), 6);

    // While the window is away the loop sleeps as it did; while an activation is served too.
    App().m_Inactive = true;
    EXPECT_EQ(Os().GetEventWait(), 1);
    App().m_Inactive = false;
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Os().RunTurn();
    EXPECT_EQ(Os().GetEventWait(), 1);
}

TEST_F(WindowEvents, FocusLossMakesTheApplicationInactiveAndRegainingDropsTheTimeAway)
{
    std::vector<FocusChangeType> changes;
    App().SetFocusChangeHandler([&](FocusChangeType t) { changes.push_back(t); });
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(App().m_Inactive);
    EXPECT_FALSE(Os().IsForeground());
    m_Test.Advance(5000); // five seconds away
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(App().m_Inactive);
    EXPECT_TRUE(Os().IsForeground());
    m_Test.Turn(10);
    // Only the 10 ms of the turn count; with the time away it would be 5010. The factor is the
    // single-precision 0.001 widened to double, and the comparison is exact.
    EXPECT_EQ(App().m_FrameTime, 10 * 0.0010000000474974513);
    EXPECT_EQ(changes, (std::vector<FocusChangeType>{FOCUS_CHANGE_LOST, FOCUS_CHANGE_GAINED}));
}

TEST_F(WindowEvents, TheClickThatActivatesTheWindowDoesNotReachTheGame)
{
    std::vector<std::pair<char, int>> calls;
    App().m_MouseDownHandler = [&](int b) { calls.emplace_back('d', b); };
    App().m_MouseUpHandler = [&](int b) { calls.emplace_back('u', b); };

    // The window lost the focus; a click brings it back.
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    // The press comes before the focus event and the release after it; both belong to the
    // activating click.
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    for (int i = 0; i < 5; ++i)
        Os().RunTurn();
    // The right click is dropped too, because the activation lasts until a turn finds the queue
    // empty.
    EXPECT_TRUE(calls.empty());

    Os().RunTurn(); // a frame with nothing waiting ends the activation
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    for (int i = 0; i < 5; ++i)
        Os().RunTurn();
    // Left is 0 and right is 2; the middle button's press leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'d', 0}, {'u', 0}, {'d', 2}, {'u', 2}}));
}

TEST_F(WindowEvents, PointerMovesAreConvertedBeforeTheMoveSlot)
{
    Vector atSlot;
    App().m_MouseMoveHandler = [&] { atSlot = App().m_InputState.m_MousePosition; };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The right end of the top row of a 1366 x 768 view. Design coordinates have their origin in
    // the centre and y growing downwards: 1366 - 683 = 683 and 0 - 384 = -384.
    e.motion.x = 1366;
    e.motion.y = 0;
    Send(e);
    EXPECT_FLOAT_EQ(atSlot.x, 683.0f);
    EXPECT_FLOAT_EQ(atSlot.y, -384.0f);
}

TEST_F(WindowEvents, ASizeTheWindowSystemGaveIsAWholeRenderChange)
{
    App().m_Render.Init(std::make_unique<RecordingRenderDevice>(1366, 768));
    std::vector<std::pair<RenderChangeType, Vector>> changes; // with the view size seen then
    App().SetRenderChangeHandler(
        [&](RenderChangeType t) { changes.emplace_back(t, App().m_SystemInfo.GetScreenSize()); });

    SDL_Event e = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = 1280;
    e.window.data2 = 720;
    Send(e);
    EXPECT_EQ(App().m_SystemInfo.m_OutputSize, Vector(1280.0f, 720.0f));
    EXPECT_EQ(App().m_CurrentSize, Vector(1024.0f, 768.0f));
    App().m_InputState.SetMousePosition(1280, 360, true);
    EXPECT_NEAR(App().m_InputState.m_MousePosition.x, App().m_SystemInfo.GetScreenSize().x / 2, 1e-3f);

    // The device reset of a switch: both notifications, and the picture at the new scale.
    const Vector view(1280.0f / 0.9375f, 768.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, RENDER_CHANGE_BEFORE_RESET);
    EXPECT_EQ(changes[1].first, RENDER_CHANGE_AFTER_RESET);
    // The picture is scaled by 720 / 768 = 0.9375 to fit the height, so the view is 768 units high
    // and 1280 / 0.9375, about 1365.3, wide.
    EXPECT_NEAR(changes[1].second.x, view.x, 1e-2f);
    EXPECT_NEAR(changes[1].second.y, view.y, 1e-2f);
    const float* m = App().m_Render.GetCombinedMatrix();
    EXPECT_FLOAT_EQ(m[0], 2.0f * 0.9375f / 1280.0f);
    EXPECT_FLOAT_EQ(m[5], -2.0f * 0.9375f / 720.0f);

    // The size the view has already: no reset.
    Send(e);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(WindowEvents, AltEnterStoresTheStateReachedInTheProfile)
{
    CBasePlayer* profile = App().m_PlayersManager.GetCurrentPlayer();
    ASSERT_NE(profile, nullptr);
    // No window size fits this screen: asked for a window, the game stays full screen.
    m_Test.SetScreen(640, 480);
    App().SetFullscreen(true);
    profile->m_Fullscreen = true;
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    // Even the smallest window, 640 x 480, needs a margin that this screen does not have, so the
    // request ends in full screen; the profile must hold that result, not the window asked for.
    EXPECT_TRUE(App().m_Fullscreen);
    EXPECT_TRUE(profile->m_Fullscreen);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT));

    // Where a window fits, the switch is made and stored.
    m_Test.SetScreen(1920, 1080);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_FALSE(App().m_Fullscreen);
    EXPECT_FALSE(profile->m_Fullscreen);
}

TEST_F(WindowEvents, PointerMovesWaitingBehindEachOtherAreOneMove)
{
    std::vector<Vector> moves;
    std::vector<Vector> presses; // where the pointer was at each press
    App().m_MouseMoveHandler = [&] { moves.push_back(App().m_InputState.m_MousePosition); };
    App().m_MouseDownHandler = [&](int) { presses.push_back(App().m_InputState.m_MousePosition); };
    for (int i = 1; i <= 30; ++i)
        Push(Move(10 * i, 5 * i));
    // The press cuts the run of moves in two. Merging across it would put the pointer at (710,
    // 410) for a click made at (300, 150).
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    Push(Move(700, 400));
    Push(Move(710, 410));

    Os().RunTurn();
    EXPECT_EQ(moves, std::vector<Vector>{Converted(300, 150)}); // thirty moves, one turn, the last place
    EXPECT_TRUE(presses.empty());
    Os().RunTurn();
    EXPECT_EQ(presses, std::vector<Vector>{Converted(300, 150)}); // the press where it happened
    Os().RunTurn();
    EXPECT_EQ(moves, (std::vector<Vector>{Converted(300, 150), Converted(710, 410)}));
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(WindowEvents, AnInactiveWindowTakesWhatWaitsBeforeItSleeps)
{
    // The pointer crossed the window while it was in the background; then the player clicked
    // back in. The activation must not wait behind one sleep per queued event.
    int updates = 0;
    App().SetUpdateHandler([&] { ++updates; });
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    for (int i = 0; i < 30; ++i)
    {
        Push(Move(i, i));
        Push(Window(i % 2 ? SDL_WINDOWEVENT_LEAVE : SDL_WINDOWEVENT_ENTER));
    }
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Move(100, 100));
    // One turn has to take the sixty events of the loop and the focus event behind them.
    Os().RunTurn();
    EXPECT_FALSE(App().m_Inactive);
    EXPECT_EQ(updates, 1); // the turn that took the activation updates
    // What came after the activation is served one event per turn again.
    SDL_Event next;
    ASSERT_EQ(SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    EXPECT_EQ(next.type, static_cast<Uint32>(SDL_MOUSEMOTION));
}

TEST_F(WindowEvents, ClosingQuitsOnceAndMaximisingGoesFullScreen)
{
    Send(Window(SDL_WINDOWEVENT_MAXIMIZED));
    EXPECT_TRUE(App().m_Fullscreen);
    Send(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(App().m_QuitRequested);
}

TEST_F(WindowEvents, QuitMessageIsNotedAndEndsTheLoop)
{
    int updates = 0;
    App().SetUpdateHandler([&] { ++updates; });
    ConsoleCapture console;
    Push([] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return e;
    }());
    // Returns only when the loop notices the quit event; otherwise the test would hang here.
    Os().Run();
    EXPECT_TRUE(App().m_QuitRequested);
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"WM_Quit", "Stopped"}));
    EXPECT_EQ(updates, 1); // the turn that took the message still updated
}

TEST(WindowFit, FittingWindowSizesForEveryScreen)
{
    // A size fits when the screen, in logical pixels, exceeds it by more than 50 both ways; the
    // largest fitting one of 1366 x 768, 1067 x 600, 854 x 480 and 640 x 480 is expected. At 1417
    // x 819 the spare room is 51; at 1416 x 818 it is 50, and the next size is used.
    const struct
    {
        int width, height;
        // Logical pixels are pixels x 96 / dpi: 2732 x 96 / 192 = 1366, so that screen is treated
        // like a 1366 x 768 one.
        float dpi;
        bool fits;
        float w, h;
    } cases[] = {
        {1920, 1080, 96, true, 1366, 768},
        {1366, 768, 96, true, 1067, 600}, // 50 pixels of margin: the window size itself does not fit
        {1417, 819, 96, true, 1366, 768},
        {1416, 818, 96, true, 1067, 600},
        {1280, 720, 96, true, 1067, 600},
        {1024, 600, 96, true, 854, 480},
        {900, 600, 96, true, 640, 480},
        {2732, 1536, 192, true, 1067, 600}, // logical 1366 x 768
        {3840, 2160, 144, true, 1366, 768}, // logical 2560 x 1440
        {640, 480, 96, false, 0, 0},
        {0, 0, 96, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        TestApplication test;
        test.SetScreen(c.width, c.height, c.dpi);
        // A value that no fitting size has: when nothing fits, the argument has to keep it.
        Vector size(-5.0f, -5.0f);
        EXPECT_EQ(test.Os().FindFittingWindowSize(size), c.fits) << c.width << " x " << c.height << " @ " << c.dpi;
        EXPECT_EQ(test.Os().HasFittingWindowSize(), c.fits);
        EXPECT_EQ(size.x, c.fits ? c.w : -5.0f);
        EXPECT_EQ(size.y, c.fits ? c.h : -5.0f);
    }
}

TEST(WindowFit, MinusOneStandsForTheWindowSize)
{
    TestApplication test;
    test.SetScreen(1920, 1080);
    // -1 for both is read as 1366 x 768, which fits on 1920 x 1080 but not on a screen of just
    // that size.
    EXPECT_TRUE(test.Os().FitsOnScreen(-1, -1, false));
    test.SetScreen(1366, 768);
    EXPECT_FALSE(test.Os().FitsOnScreen(-1, -1, false));
    EXPECT_TRUE(test.Os().FitsOnScreen(1000, 700, false));
    // 718 + 50 is exactly 768, and the screen has to be larger than that; 700 + 50 = 750 passes.
    EXPECT_FALSE(test.Os().FitsOnScreen(1000, 718, false));
}

TEST(WindowFit, WindowedModeTakesTheFittingSize)
{
    TestApplication test;
    test.SetScreen(1366, 768);
    test.App().SetFullscreen(false);
    EXPECT_FALSE(test.App().m_Fullscreen);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.x, 1067.0f);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.y, 600.0f);
    EXPECT_EQ(test.App().m_CurrentSize.x, 1024.0f); // the design size, for the pointer mapping
    test.App().SetFullscreen(true);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.x, 1366.0f);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.y, 768.0f);
}

TEST(WindowFit, NoFittingWindowMeansFullScreenAndTheProfileRemembers)
{
    TestApplication test;
    test.App().m_PlayersManager.Init(1);
    test.SetScreen(640, 480);
    test.App().SetFullscreen(false);
    EXPECT_TRUE(test.App().m_Fullscreen);
    EXPECT_TRUE(test.App().m_PlayersManager.GetCurrentPlayer()->m_Fullscreen);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.x, 640.0f);
    EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize.y, 480.0f);
    EXPECT_EQ(test.App().m_CurrentSize.x, 1024.0f);
}
