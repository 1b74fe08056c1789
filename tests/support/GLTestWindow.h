#pragma once

#include <cstdint>
#include <vector>

// A hidden window with an OpenGL 3.3 core context (no depth, stencil or alpha, as the game's),
// current while it lives. Under SDL_VIDEODRIVER=offscreen it needs no display.
class GLTestWindow
{
public:
    GLTestWindow(int width, int height);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    bool IsOpen() const { return m_Window != nullptr && m_Context != nullptr; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    void* m_Window = nullptr;
    void* m_Context = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};

// One pixel of a read-back image.
struct RGB
{
    uint8_t r, g, b;
    bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A read-back image: rows top first.
struct PixelImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    RGB At(int x, int y) const;
    // Writes the image as a binary PPM (for looking at a failure).
    bool SavePpm(const char* path) const;
};
