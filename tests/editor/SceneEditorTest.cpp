// The editor pointer that path objects and buildings test.
#include "editor/SceneEditor.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SceneEditorTest, ThePointerNamesTheOpenEditor)
{
    EXPECT_EQ(g_SceneEditor, nullptr);
    auto first = std::make_unique<CSceneEditor>();
    EXPECT_EQ(g_SceneEditor, first.get());
    {
        // A newer editor takes the pointer; the older one, deleted after it, leaves it alone.
        auto second = std::make_unique<CSceneEditor>();
        EXPECT_EQ(g_SceneEditor, second.get());
        first.reset();
        EXPECT_EQ(g_SceneEditor, second.get());
    }
    EXPECT_EQ(g_SceneEditor, nullptr);
}
