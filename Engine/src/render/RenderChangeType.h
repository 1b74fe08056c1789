#pragma once

// The argument of the render-change handler: just before and right after a device reset.
enum RenderChangeType
{
    RENDER_CHANGE_BEFORE_RESET = 0,
    RENDER_CHANGE_AFTER_RESET = 1
};
