/*
 * Opens a hidden SDL window with a current OpenGL context, and gives pixel access to images read
 * back from one. A failed step prints SDL's error and leaves both members null, which IsOpen
 * reports.
 */
#include "GLTestWindow.h"

#include <SDL.h>

#include <cstdio>

GLTestWindow::GLTestWindow(int width, int height) : m_Width(width), m_Height(height)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return;
    }
    // Attributes left from an earlier window are cleared; the new ones must be set before
    // SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    m_Window = window;
    m_Context = context;
}

GLTestWindow::~GLTestWindow()
{
    if (m_Context != nullptr)
    {
        // The context is unbound and deleted before its window goes.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    }
    if (m_Window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
}

RGB PixelImage::At(int x, int y) const
{
    // Outside the image the answer is black, the same as for a black pixel inside.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return RGB{0, 0, 0};
    // Three bytes per pixel, row after row: at width 1024, pixel (2, 1) starts at byte (1024 + 2)
    // * 3 = 3078.
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return RGB{p[0], p[1], p[2]};
}

bool PixelImage::SavePpm(const char* path) const
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
    return true;
}
