#include "ScriptFixture.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackLUAAction.h"
#include "ui/BaseWidget.h"

using namespace TVZ::tarvel;

namespace
{
// The function in the global "f" as a callback action.
helpers::CCallbackLUAAction* ActionOf(lua_State* L, const char* global)
{
    lua_getglobal(L, global);
    return new helpers::CCallbackLUAAction(); // takes the value on top of the stack
}
} // namespace

TEST_F(ScriptTest, CallbackActionCallsItsFunctionAgainAfterAReset)
{
    Run("n = 0 f = function() n = n + 1 end");
    std::unique_ptr<helpers::CCallbackLUAAction> action(ActionOf(L(), "f"));
    EXPECT_EQ(lua_gettop(L()), 0);
    action->Start();
    EXPECT_EQ(Number("n"), 1.0);
    action->Finish(); // calls nothing
    EXPECT_EQ(Number("n"), 1.0);
    action->Reset();
    action->Start();
    EXPECT_EQ(Number("n"), 2.0);
    EXPECT_TRUE(action->IsEnded());
    EXPECT_TRUE(Errors().empty());
}

// Its error line has no "LUA:: -> ", and the queue goes on with the next action.
TEST_F(ScriptTest, FailingCallbackPrintsItsMessageAndTheQueueGoesOn)
{
    Run("f = function() error('boom') end g = function() after = true end");
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(ActionOf(L(), "f"));
    queue->AddAction(ActionOf(L(), "g"));
    lua_pushnil(L());
    queue->AddAction(new helpers::CCallbackLUAAction()); // nil: nothing to call
    for (int i = 0; i < 4; ++i)
        queue->Update(0.25f);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "ERROR: [string \"f = function() error('boom') end g = function...\"]:1: boom");
    EXPECT_EQ(errors[1], "ERROR: attempt to call a nil value");
    EXPECT_TRUE(Boolean("after"));
    EXPECT_EQ(lua_gettop(L()), 0);
    queue->Destroy();
}

TEST_F(ScriptTest, RepeatingQueueCallsEachTimeAndAStoppedOneNotAtAll)
{
    Run("n = 0 f = function() n = n + 1 end");
    auto* repeating = Create<helpers::CActionQueue>();
    repeating->AddAction(ActionOf(L(), "f"));
    repeating->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    for (int i = 0; i < 6; ++i)
        repeating->Update(0.25f);
    EXPECT_GE(Number("n"), 3.0);

    Run("m = 0 g = function() m = m + 1 end");
    auto* stopped = Create<helpers::CActionQueue>();
    stopped->AddAction(ActionOf(L(), "g"));
    stopped->Stop();
    stopped->Update(0.25f);
    EXPECT_EQ(Number("m"), 0.0);
    repeating->Destroy();
    stopped->Destroy();
    EXPECT_TRUE(Errors().empty());
}

// Deleting the action lets the state collect its function.
TEST_F(ScriptTest, DeletedCallbackActionGivesItsFunctionBack)
{
    Run("weak = setmetatable({}, { __mode = 'k' }) f = function() end weak[f] = true");
    auto* action = ActionOf(L(), "f");
    Run("f = nil collectgarbage() kept = next(weak) ~= nil");
    EXPECT_TRUE(Boolean("kept"));
    delete action;
    Run("collectgarbage() gone = next(weak) == nil");
    EXPECT_TRUE(Boolean("gone"));
}

// An action that outlives its state neither calls into the closed one nor into the new one.
TEST_F(ScriptTest, CallbackOfAnOlderStateCallsNothing)
{
    Run("f = function() called = true end");
    std::unique_ptr<helpers::CCallbackLUAAction> action(ActionOf(L(), "f"));
    Lua().Shutdown();
    Lua().Init();
    Run("f = function() called = true end");
    action->Start();
    EXPECT_FALSE(Boolean("called"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "ERROR: A script callback outlived its script state");
    action.reset();
}
