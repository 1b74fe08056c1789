// bench/sprites N SIZE [shot=PATH.ppm] [warmup=S] [measure=S]
// N sprites of SIZE x SIZE pixels (8 or 32), one texture, nearest filtering, normal blending,
// moving on fixed paths in a 1366 x 768 window; prints the frame rate and the time per frame
// over S seconds (3) after S seconds of warm-up (1).
#include "core/Transform.h"
#include "platform/RenderDevice.h"
#include "render/ImageDecoder.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "render/TextureInfo.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The sprites' wrap range, the screenshot buffer and the design origin in main all derive from
// these two, so the window size is changed here alone.
constexpr int WIDTH = 1366;
constexpr int HEIGHT = 768;

// Processor time of the whole process, with threads started by the driver included, so over an
// interval it can exceed the wall time.
double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A steady clock cannot be set back while the benchmark runs. Its zero point is arbitrary, so only
// differences between two readings mean anything.
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Counts the calling thread alone, and only while it runs: time spent blocked, for instance
// waiting in a buffer swap, is not in it. Two readings can be subtracted only if the same thread
// took both.
double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Passes every call to the OpenGL device and adds up the main thread's time spent in it, so
// that the engine's own time can be told apart from the driver's.
class CTimedDevice : public TVZ::IRenderDevice
{
public:
    explicit CTimedDevice(std::unique_ptr<TVZ::IRenderDevice> device) : m_Device(std::move(device)) {}

    // Grows from the first frame and is not reset; main notes its value when measuring begins and
    // subtracts that at the end.
    double seconds = 0.0;

    bool Create() override { return m_Device->Create(); }
    bool IsCreated() const override { return m_Device->IsCreated(); }
    void GetOutputSize(int& w, int& h) const override { m_Device->GetOutputSize(w, h); }
    void SetProjection(int w, int h, const float* m) override { m_Device->SetProjection(w, h, m); }
    void Clear(uint32_t color) override { Timed([&] { m_Device->Clear(color); }); }
    void SetBlendMode(int mode) override { m_Device->SetBlendMode(mode); }
    void SetClip(const TVZ::SClipState& clip) override { m_Device->SetClip(clip); }
    void SetTextureWrap(bool wrap) override { m_Device->SetTextureWrap(wrap); }
    bool AcquireBatch(int nv, int ni, TVZ::SVertex*& v, uint16_t*& i) override
    {
        return m_Device->AcquireBatch(nv, ni, v, i);
    }
    void ReleaseBatch() override { m_Device->ReleaseBatch(); }
    void Draw(const TVZ::SDrawBatch& batch) override
    {
        Timed([&] { m_Device->Draw(batch); });
    }
    void Present() override { Timed([&] { m_Device->Present(); }); }
    bool IsDrawn() override { return m_Device->IsDrawn(); }
    void Finish() override { Timed([&] { m_Device->Finish(); }); }
    void ShowFrame() override { Timed([&] { m_Device->ShowFrame(); }); }
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgb) override { return m_Device->ReadPixels(x, y, w, h, rgb); }

private:
    // Only calls wrapped in this count as device time. Those passed straight on, such as SetClip
    // or AcquireBatch, stay in the engine's share that main prints.
    template <typename F>
    void Timed(F call)
    {
        const double start = ThreadCpuSeconds();
        call();
        seconds += ThreadCpuSeconds() - start;
    }

    std::unique_ptr<TVZ::IRenderDevice> m_Device;
};

// Start position in pixels and speed in pixels per frame. Nothing here changes after set-up: main
// works out each position from the frame number.
struct Sprite
{
    double x0, y0, vx, vy;
};

bool LoadTexture(const std::string& path, TVZ::STextureInfo& texture)
{
    std::ifstream file(path, std::ios::binary);
    // A file that did not open gives an empty vector here, so there is no check of its own for
    // that; the decoder's verdict covers it.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TVZ::SDecodedImage image;
    if (!TVZ::CImageDecoder::Decode(bytes.data(), bytes.size(), image))
        return false;
    texture.width = image.width;
    texture.height = image.height;
    texture.size = TVZ::Vector(static_cast<float>(image.width), static_cast<float>(image.height));
    texture.pixels = std::move(image.pixels);
    texture.nearestFilter = true;
    texture.Touch();
    return true;
}

// Has to run after the frame's last AddMesh and before EndFrame, so that the frame still being
// drawn is the one read back.
bool SaveShot(TVZ::CRender& render, const std::string& path)
{
    // Three bytes per pixel, 1366 * 768 * 3 = 3,147,264 in all, the layout that the P6 format
    // expects after its header.
    std::vector<uint8_t> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    // Sprites may still be waiting in a batch; without the flush they would be absent from the
    // pixels read next.
    render.Flush(true);
    if (!render.ReadPixels(0, 0, WIDTH, HEIGHT, rgb.data()))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    // The close comes first in the condition so that it happens even after a short write. Its
    // result counts too, because buffered data may fail to reach the disk only at that point.
    return std::fclose(file) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: sprites N SIZE [shot=PATH.ppm] [warmup=S] [measure=S]\n");
        return 2;
    }
    // Text that is not a number gives 0 from atoi, which the range check below turns away.
    const int count = std::atoi(argv[1]);
    const int size = std::atoi(argv[2]);
    std::string shot;
    double warmup = 1.0;
    double measure = 3.0;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "shot=", 5) == 0)
            shot = argv[i] + 5;
        else if (std::strncmp(argv[i], "warmup=", 7) == 0)
            warmup = std::atof(argv[i] + 7);
        else if (std::strncmp(argv[i], "measure=", 8) == 0)
            measure = std::atof(argv[i] + 8);
        else
        {
            std::fprintf(stderr, "sprites: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // The negated comparisons also refuse NaN, which atof returns for "nan" and which would pass a
    // plain warmup < 0.0. A warm-up of 0 is accepted.
    if (count <= 0 || (size != 8 && size != 32) || !(warmup >= 0.0) || !(measure > 0.0))
    {
        std::fprintf(stderr, "sprites: N must be positive, SIZE 8 or 32, warm-up and measure seconds positive\n");
        return 2;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "sprites: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
    {
        std::fprintf(stderr, "sprites: %s\n", SDL_GetError());
        return 1;
    }
    // Asks for no wait on the display's refresh; otherwise the frame rate would be capped by the
    // monitor and say little about the renderer.
    SDL_GL_SetSwapInterval(0);

    TVZ::CRender render;
    auto timed = std::make_unique<CTimedDevice>(TVZ::CreateGLRenderDevice());
    // The renderer takes ownership in Init, so this plain pointer is kept to read the device's
    // seconds later. It is valid only while the renderer holds the device.
    CTimedDevice* device = timed.get();
    render.Init(std::move(timed));
    if (render.GetDevice() == nullptr)
        return 1;
    render.SetClearColor(0xFF102030);
    render.SetBlendMode(BLEND_NORMAL);

    TVZ::STextureInfo texture;
    const std::string picture = std::string(TVZ_BENCH_DATA_DIR) + (size == 8 ? "/disc8.png" : "/disc32.png");
    if (!LoadTexture(picture, texture))
    {
        std::fprintf(stderr, "sprites: cannot read %s\n", picture.c_str());
        return 1;
    }

    // Positions wrap at the window size less the sprite's, so every sprite stays wholly inside:
    // with SIZE 32, x stays below 1334 and the right edge below 1366.
    const int rx = WIDTH - size;
    const int ry = HEIGHT - size;
    std::vector<Sprite> sprites(count);
    for (int i = 0; i < count; ++i)
    {
        // Widened because n * 104729 + 71 passes the range of a 32-bit int from n = 20,506 on.
        const long long n = i;
        // Multiplying by a large prime and taking the remainder scatters the sprites, identically
        // in every run. Speeds are multiples of 1/32, so the added 1/64 keeps each coordinate off
        // whole and half pixels in every frame, where nearest filtering and edge coverage could go
        // either way.
        sprites[i].x0 = static_cast<double>((n * 7919 + 13) % rx) + 1.0 / 64;
        sprites[i].y0 = static_cast<double>((n * 104729 + 71) % ry) + 1.0 / 64;
        // Speeds run from 0.25 to 3.25 pixels per frame across and from 0.25 to 3 down.
        sprites[i].vx = 0.25 + static_cast<double>(n * 31 % 97) / 32;
        sprites[i].vy = 0.25 + static_cast<double>(n * 17 % 89) / 32;
    }

    TVZ::CSpriteMesh mesh;
    // Room for one quad: four corners and two triangles. The same mesh is refilled for every
    // sprite, so each one must be added before the next is built.
    mesh.Allocate(4, 6);
    TVZ::STransform transform;
    const TVZ::Vector spriteSize(static_cast<float>(size), static_cast<float>(size));
    const TVZ::Vector noOffset(0.0f, 0.0f);
    // Pixel (x, y) from the top left is design (x - 684, y - 385): the sprite then covers the
    // pixels [x, x + SIZE) as a renderer with a top-left pixel origin would place it.
    const double originX = WIDTH / 2 + 1;
    const double originY = HEIGHT / 2 + 1;

    bool quit = false;
    long long frame = 0;
    long long measuredFrames = 0;
    const double start = WallSeconds();
    double measureWall = 0.0, measureCpu = 0.0, measureThread = 0.0, measureDevice = 0.0;
    bool measuring = false;
    while (!quit)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                quit = true;

        render.BeginFrame();
        const double f = static_cast<double>(frame);
        for (const Sprite& s : sprites)
        {
            // Computed from the frame number and not from elapsed time, so a given frame looks the
            // same on any machine. With SIZE 8, sprite 1 starts at 1142.015625 and moves 1.21875 a
            // frame; at frame 200 it reaches 1385.765625, which wraps by 1358 to 27.765625.
            double x = s.x0 + s.vx * f;
            x -= std::floor(x / rx) * rx;
            double y = s.y0 + s.vy * f;
            y -= std::floor(y / ry) * ry;
            transform.position = TVZ::Vector(static_cast<float>(x - originX), static_cast<float>(y - originY));
            mesh.BuildSprite(0.0f, 0.0f, 1.0f, 1.0f, transform, spriteSize, 0xFFFFFFFFu, &texture, false, noOffset);
            render.AddMesh(&texture, mesh);
        }
        if (frame == 100 && !shot.empty() && !SaveShot(render, shot))
            std::fprintf(stderr, "sprites: cannot write %s\n", shot.c_str());
        render.EndFrame();
        ++frame;

        const double now = WallSeconds();
        // The frame that ends the warm-up is not counted: the readings are taken after it, and
        // counting starts with the next one.
        if (!measuring && now - start >= warmup)
        {
            measuring = true;
            measureWall = now;
            measureCpu = CpuSeconds();
            measureThread = ThreadCpuSeconds();
            measureDevice = device->seconds;
        }
        else if (measuring)
        {
            ++measuredFrames;
            // When a screenshot is wanted the loop goes on past the measuring time until frame 100
            // is drawn; the counter has already moved to 101 by then.
            if (now - measureWall >= measure && (shot.empty() || frame > 100))
                break;
        }
    }
    const double wall = WallSeconds() - measureWall;
    const double cpu = CpuSeconds() - measureCpu;
    // Thread time less device time, both since the warm-up. For example, 3.0 s of which 2.2 s in
    // the device leaves 0.8 s; over 600 frames of 10,000 sprites that is about 133 ns per sprite.
    const double own = (ThreadCpuSeconds() - measureThread) - (device->seconds - measureDevice);
    // Keeps the divisions below from dividing by zero if the window is closed before a frame has
    // been counted.
    if (measuredFrames == 0)
        measuredFrames = 1;
    std::printf("peer=engine n=%d size=%d fps=%.2f cpu_ms_per_frame=%.3f wall_ms_per_frame=%.3f\n", count, size,
                measuredFrames / wall, cpu * 1000.0 / measuredFrames, wall * 1000.0 / measuredFrames);
    // The main thread's time outside the device (events, positions, meshes, batching), per sprite.
    std::fprintf(stderr, "engine_ns_per_sprite=%.1f\n", own * 1e9 / (double(measuredFrames) * count));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
