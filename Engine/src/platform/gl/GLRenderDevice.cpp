/*
 * Draws sprite batches with OpenGL 3.3 out of ring buffers, and mirrors the GL state in members so
 * that unchanged state is not set again. After Create, a frame goes from Clear through the state
 * setters and Draw to Present, which fences it, and ShowFrame, which swaps it in. A clear waits
 * for the first draw, which may make it needless. Matrices and masks carry version numbers, by
 * which UseProgram knows what a program still has to receive. Other threads may only queue
 * textures for release; Clear deletes them.
 */
#include "platform/gl/GLRenderDevice.h"

#include "core/Console.h"
#include "render/PngImage.h"
#include "render/TextureInfo.h"
#include "render/Vertex.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace TVZ
{
namespace
{
// Each device made gets a new generation; texture names of an older one are not valid any more.
std::atomic<uint32_t> g_DeviceGeneration{0};

// Texture names given back, freed by the main thread with the next frame.
std::mutex g_ReleasedMutex;
// Each name is paired with the generation of its device, since a newer device may use the same
// number for a live texture. Guarded by g_ReleasedMutex.
std::vector<std::pair<GLuint, uint32_t>> g_ReleasedTextures;

// Room for four full batches in each ring; a batch that does not fit the rest starts a new ring.
constexpr GLsizeiptr VERTEX_RING_BYTES = 4 * 60000 * sizeof(SVertex);
// 4 * 60000 two-byte indices make 480,000 bytes. A batch larger than a whole ring is refused by
// AcquireBatch and Draw.
constexpr GLsizeiptr INDEX_RING_BYTES = 4 * 60000 * sizeof(uint16_t);

// Locations 0, 1 and 2 must match the attribute pointers that Create sets for each ring.
const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
uniform mat4 u_Matrix;
out vec4 v_Color;
out vec2 v_TexCoord;
void main()
{
    gl_Position = u_Matrix * vec4(a_Position, 1.0);
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
}
)";

// An untextured batch samples the white texture, so the product is the vertex colour alone.
const char* const TINTED_SHADER = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main()
{
    o_Color = texture(u_Texture, v_TexCoord) * v_Color;
}
)";

// Leaves out the multiplication, so it is right only where every vertex colour is white; Draw
// picks it by opaqueWhite.
const char* const UNTINTED_SHADER = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main()
{
    o_Color = texture(u_Texture, v_TexCoord);
}
)";

// The masks come as s and t rows over the window position (x, y, 1).
const char* const MASKED_SHADER = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
uniform vec3 u_MaskS[4];
uniform vec3 u_MaskT[4];
uniform int u_MaskCount;
out vec4 o_Color;
void main()
{
    vec3 p = vec3(gl_FragCoord.xy, 1.0);
    for (int i = 0; i < u_MaskCount; ++i)
    {
        float s = dot(u_MaskS[i], p);
        float t = dot(u_MaskT[i], p);
        if (s < 0.0 || s >= 1.0 || t < 0.0 || t >= 1.0)
            discard;
    }
    o_Color = texture(u_Texture, v_TexCoord) * v_Color;
}
)";

// Gives 0, which is never a shader's name, after printing the compiler's log.
GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        PrintError("Shader compilation failed: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* fragmentSource)
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before the check, so both logs can appear. Deleting the name 0
    // does nothing, so the one that failed needs no test.
    if (vertex == 0 || fragment == 0)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps its attached shaders alive; they go when it is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        PrintError("Shader link failed: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Every pixel's alpha (the fourth byte) is 255.
bool IsOpaque(const std::vector<uint8_t>& pixels)
{
    // Looks at bytes 3, 7, 11 and so on, up to the first that is not 255. An empty picture counts
    // as opaque.
    for (size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255)
            return false;
    return true;
}

int IntFromEnvironment(const char* name, int fallback)
{
    // Text that is not a number gives 0, not the fallback; for the limits read here 0 means no
    // limit.
    if (const char* value = std::getenv(name))
        return std::atoi(value);
    return fallback;
}
} // namespace

std::unique_ptr<IRenderDevice> CreateGLRenderDevice()
{
    return std::make_unique<CGLRenderDevice>();
}

void ReleaseDeviceTexture(STextureInfo& texture)
{
    // Takes no GL call, so no context is needed. The lock guards the queue alone, not the record's
    // own fields.
    if (texture.deviceTexture != 0)
    {
        std::lock_guard<std::mutex> lock(g_ReleasedMutex);
        g_ReleasedTextures.emplace_back(texture.deviceTexture, texture.deviceGeneration);
    }
    // A cleared record makes the next BindTexture upload the picture again under a new name.
    texture.deviceTexture = 0;
    texture.deviceGeneration = 0;
    texture.uploadedVersion = 0;
}

CGLRenderDevice::CGLRenderDevice()
{
    // Software rasterisers bin long draws on one thread and draw whole quads as rectangles
    // only in runs of at most 1,020 indices; handing over the commands every 60,000 indices
    // lets them fill pixels while the rest of the frame is built.
    SetMaxIndicesPerDraw(IntFromEnvironment("TVZ_MAX_DRAW_INDICES", 1020));
    SetFlushIndices(IntFromEnvironment("TVZ_FLUSH_INDICES", 60000));
    SetFlushPixels(IntFromEnvironment("TVZ_FLUSH_PIXELS", 250000));
}

CGLRenderDevice::~CGLRenderDevice()
{
    Destroy();
}

// Rounds the count down to a multiple of six: 1,000 becomes 996, and 4 is raised to 6. A run
// therefore never cuts a triangle in two.
void CGLRenderDevice::SetMaxIndicesPerDraw(int count)
{
    // Whole quads (six indices) per run; 0 or less draws each batch in one call.
    m_MaxIndicesPerDraw = count <= 0 ? 0 : (count < 6 ? 6 : count - count % 6);
}

// Needs a current context and may be called again, as the earlier objects are destroyed first.
// m_Created is set last, so after a failure the other methods still see no device.
bool CGLRenderDevice::Create()
{
    Destroy();
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    // The version is major times ten plus minor, so 33 stands for 3.3.
    if (epoxy_gl_version() < 33)
    {
        PrintError("OpenGL 3.3 is not available (version %d.%d)", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    const char* const sources[PROGRAM_COUNT] = {TINTED_SHADER, UNTINTED_SHADER, MASKED_SHADER};
    for (int i = 0; i < PROGRAM_COUNT; ++i)
    {
        SProgram& program = m_Programs[i];
        program = SProgram();
        program.name = LinkProgram(sources[i]);
        if (program.name == 0)
        {
            // Destroy does nothing before m_Created is set, so the programs linked so far must be
            // deleted here.
            for (int k = 0; k < i; ++k)
                glDeleteProgram(m_Programs[k].name);
            return false;
        }
        // glUniform1i below writes to the program in use, so it has to be made current first.
        glUseProgram(program.name);
        program.matrix = glGetUniformLocation(program.name, "u_Matrix");
        // The programs without masks get -1 for these locations; UseProgram sends masks to the
        // masked program alone.
        program.maskS = glGetUniformLocation(program.name, "u_MaskS");
        program.maskT = glGetUniformLocation(program.name, "u_MaskT");
        program.maskCount = glGetUniformLocation(program.name, "u_MaskCount");
        glUniform1i(glGetUniformLocation(program.name, "u_Texture"), 0);
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest > 0)
        SetLargestImageSide(static_cast<uint32_t>(largest)); // larger images are refused when read
    // Records filled by an earlier device no longer match and are uploaded again on their next
    // use. Counting starts at 1, as 0 marks a released record.
    m_Generation = ++g_DeviceGeneration;
    // The loop above changed the program behind the cache's back; -1 makes UseProgram set it for
    // certain.
    m_CurrentProgram = -1;
    UseProgram(PROGRAM_TINTED);

    for (SRing& ring : m_Rings)
    {
        ring = SRing();
        glGenVertexArrays(1, &ring.vertexArray);
        glBindVertexArray(ring.vertexArray);
        glGenBuffers(1, &ring.vertices);
        glGenBuffers(1, &ring.indices);
        glBindBuffer(GL_ARRAY_BUFFER, ring.vertices);
        // The vertex array remembers this index buffer binding but not the GL_ARRAY_BUFFER one,
        // which is why a change of ring binds the vertex buffer separately.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ring.indices);
        glBufferData(GL_ARRAY_BUFFER, VERTEX_RING_BYTES, nullptr, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, INDEX_RING_BYTES, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, x)));
        glEnableVertexAttribArray(1);
        // GL_BGRA as the size reads the four bytes as blue, green, red, alpha and hands them to
        // the shader as red, green, blue, alpha; GL_TRUE scales 0 to 255 into 0 to 1.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                              reinterpret_cast<void*>(offsetof(SVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, u)));
    }
    m_Ring = 0;
    glBindVertexArray(m_Rings[0].vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_Rings[0].vertices);
    m_VertexOffset = 0;
    m_IndexOffset = 0;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_WhiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The unsized format lets the driver keep the texels in the order they come in (blue,
    // green, red, alpha), the order of the window's pixels: a software rasteriser then copies
    // or blends them in its fast spans instead of running the full shader. Eight bits a channel
    // are asked for; a driver that gives fewer gets the sized format.
    m_TextureFormat = GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, m_TextureFormat, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    GLint redBits = 0;
    GLint alphaBits = 0;
    // The one-pixel texture serves as a probe: the format settled here is the one Upload uses for
    // every later picture.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &redBits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    if (redBits != 8 || alphaBits != 8)
    {
        m_TextureFormat = GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, m_TextureFormat, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    }
    m_BoundTexture = m_WhiteTexture;

    // Samplers by index: bit 0 nearest, bit 1 wrap.
    glGenSamplers(4, m_Samplers);
    for (int i = 0; i < 4; ++i)
    {
        // This gives 0 linear and clamped, 1 nearest and clamped, 2 linear and repeating, 3
        // nearest and repeating. BindTexture builds its index from the same bits.
        const GLint filter = (i & 1) ? GL_NEAREST : GL_LINEAR;
        const GLint address = (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_S, address);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_T, address);
    }
    m_BoundSampler = m_Samplers[0];
    // A bound sampler overrides the texture's own filter and wrap settings, so Upload sets
    // neither.
    glBindSampler(0, m_BoundSampler);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    // Must agree with the glEnable above, since EnableBlending skips the call when the value seems
    // unchanged.
    m_Blending = true;
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_BlendMode = 3;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The clip kept here has to match the scissor test switched off above: SetClip returns early
    // for an equal clip.
    m_Clip = SClipState();
    m_Wrap = false;
    m_IndicesSinceFlush = 0;
    m_PixelsSinceFlush = 0;
    m_FramePending = false;
    m_FrameDrawn = nullptr;
    m_ClearPending = false;
    m_Created = true;
    return true;
}

void CGLRenderDevice::Destroy()
{
    if (!m_Created)
        return;
    m_Created = false;
    m_FramePending = false;
    // No unmapping is needed: deleting a buffer ends its mapping, and a lost context takes the
    // memory with it.
    m_MappedVertices = nullptr;
    m_MappedIndices = nullptr;
    if (SDL_GL_GetCurrentContext() == nullptr)
        return; // the context and everything in it are gone already
    if (m_FrameDrawn != nullptr)
        glDeleteSync(m_FrameDrawn);
    m_FrameDrawn = nullptr;
    glDeleteSamplers(4, m_Samplers);
    glDeleteTextures(1, &m_WhiteTexture);
    for (SRing& ring : m_Rings)
    {
        if (ring.drawn != nullptr)
            glDeleteSync(ring.drawn);
        glDeleteBuffers(1, &ring.vertices);
        glDeleteBuffers(1, &ring.indices);
        glDeleteVertexArrays(1, &ring.vertexArray);
        ring = SRing();
    }
    for (SProgram& program : m_Programs)
    {
        glDeleteProgram(program.name);
        program = SProgram();
    }
    m_WhiteTexture = 0;
}

void CGLRenderDevice::GetOutputSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window != nullptr)
        SDL_GL_GetDrawableSize(window, &width, &height);
}

// The matrix is copied, so the caller's array need not live on. Raising its version makes each
// program fetch it when it is next used.
void CGLRenderDevice::SetProjection(int width, int height, const float* matrix)
{
    if (!m_Created)
        return;
    glViewport(0, 0, width, height);
    std::copy(matrix, matrix + 16, m_Matrix);
    ++m_MatrixVersion;
    if (height != m_ViewHeight)
        ++m_MaskVersion; // the masks count rows from the top
    // Set before ApplyScissor, which counts the rectangle's rows from this height.
    m_ViewHeight = height;
    ApplyScissor(); // the next draw hands the matrix to its program
}

// Uniforms belong to a program, so each one records the versions it last received. After one
// matrix change, the tinted and the untinted program each get the new matrix once, on their first
// use. The program is bound first because the uniform calls write to the current one.
void CGLRenderDevice::UseProgram(EProgram index)
{
    SProgram& program = m_Programs[index];
    if (m_CurrentProgram != index)
    {
        glUseProgram(program.name);
        m_CurrentProgram = index;
    }
    if (program.matrixVersion != m_MatrixVersion)
    {
        glUniformMatrix4fv(program.matrix, 1, GL_FALSE, m_Matrix);
        program.matrixVersion = m_MatrixVersion;
    }
    if (index == PROGRAM_MASKED && program.maskVersion != m_MaskVersion)
    {
        // From rows counted downwards to the window's rows counted upwards: y = height - y'.
        GLfloat s[SClipState::MAX_MASKS * 3] = {};
        GLfloat t[SClipState::MAX_MASKS * 3] = {};
        const float height = static_cast<float>(m_ViewHeight);
        for (int i = 0; i < m_Clip.maskCount; ++i)
        {
            // With height 100 and s = 0.1 y' - 2, the row becomes s = -0.1 y + 8. The pixel centre
            // y' = 25.5 is y = 74.5 in the window, and both forms give 0.55.
            const float* m = m_Clip.masks[i];
            s[i * 3] = m[0];
            s[i * 3 + 1] = -m[1];
            s[i * 3 + 2] = m[1] * height + m[2];
            t[i * 3] = m[3];
            t[i * 3 + 1] = -m[4];
            t[i * 3 + 2] = m[4] * height + m[5];
        }
        // All rows are sent, the unused ones as zeros; the shader's loop stops at the mask count.
        glUniform3fv(program.maskS, SClipState::MAX_MASKS, s);
        glUniform3fv(program.maskT, SClipState::MAX_MASKS, t);
        glUniform1i(program.maskCount, m_Clip.maskCount);
        program.maskVersion = m_MaskVersion;
    }
}

void CGLRenderDevice::Clear(uint32_t color)
{
    if (!m_Created)
        return;
    // Runs on the main thread at a point between batches, where names queued by other threads can
    // be deleted.
    FreeReleasedTextures();
    // Left until the next draw: a first picture that covers the whole output replaces it.
    m_ClearPending = true;
    // A second Clear before any draw just replaces the colour.
    m_PendingClearColor = color;
    m_IndicesSinceFlush = 0;
}

void CGLRenderDevice::ApplyPendingClear()
{
    if (!m_ClearPending)
        return;
    m_ClearPending = false;
    // 0xFF336699 gives red 51 / 255 = 0.2, green 0.4, blue 0.6 and alpha 1.
    const uint32_t color = m_PendingClearColor;
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 ((color >> 24) & 0xFF) / 255.0f);
    // glClear obeys the scissor rectangle, so the test is off for the clear and comes back
    // afterwards to match m_Clip.
    if (m_Clip.scissor)
        glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_Clip.scissor)
        glEnable(GL_SCISSOR_TEST);
}

void CGLRenderDevice::SetBlendMode(int mode)
{
    if (!m_Created)
        return;
    // Kept besides the GL setting because Draw may switch blending off in mode 3 alone.
    m_BlendMode = mode;
    switch (mode)
    {
    case 0: // add
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 1: // mod
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
        break;
    case 2: // screen
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        break;
    case 3: // normal
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        break;
    }
}

void CGLRenderDevice::SetClip(const SClipState& clip)
{
    if (!m_Created || clip == m_Clip)
        return;
    // Masks are compared apart from the scissor, so moving only the rectangle does not send the
    // mask uniforms again. Rows past maskCount are ignored.
    bool masksChanged = clip.maskCount != m_Clip.maskCount;
    for (int i = 0; i < clip.maskCount && !masksChanged; ++i)
        masksChanged = !std::equal(clip.masks[i], clip.masks[i] + 6, m_Clip.masks[i]);
    m_Clip = clip;
    if (masksChanged)
        ++m_MaskVersion;
    ApplyScissor();
}

void CGLRenderDevice::ApplyScissor()
{
    if (!m_Clip.scissor)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A reversed rectangle becomes an empty one, which draws nothing; glScissor rejects negative
    // sizes.
    const int width = m_Clip.right > m_Clip.left ? m_Clip.right - m_Clip.left : 0;
    const int height = m_Clip.bottom > m_Clip.top ? m_Clip.bottom - m_Clip.top : 0;
    // GL counts rows from the bottom. With a view 600 high, top 50 and bottom 150 give a height of
    // 100 and a lower edge at 600 - 50 - 100 = 450.
    glScissor(m_Clip.left, m_ViewHeight - m_Clip.top - height, width, height);
    glEnable(GL_SCISSOR_TEST);
}

void CGLRenderDevice::SetTextureWrap(bool wrap)
{
    // Takes effect with the next draw, when BindTexture chooses the sampler.
    m_Wrap = wrap;
}

void CGLRenderDevice::Upload(STextureInfo& texture)
{
    // A name from an older generation is dropped without deleting it, as that number may now
    // belong to another texture. The zero size then sends a picture to the branch that makes new
    // storage.
    if (texture.deviceTexture == 0 || texture.deviceGeneration != m_Generation)
    {
        glGenTextures(1, &texture.deviceTexture);
        texture.deviceGeneration = m_Generation;
        texture.deviceWidth = 0;
        texture.deviceHeight = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture.deviceTexture);
    m_BoundTexture = texture.deviceTexture;
    // With an unchanged size the storage stays and only the texels are replaced. The pixels must
    // hold four bytes for each texel of width times height.
    if (texture.deviceWidth == texture.width && texture.deviceHeight == texture.height)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_BGRA, GL_UNSIGNED_BYTE,
                        texture.pixels.data());
    }
    else
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, m_TextureFormat, texture.width, texture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
        texture.deviceWidth = texture.width;
        texture.deviceHeight = texture.height;
    }
    // Scanned once per upload, so Draw can ask about opacity without reading the pixels again.
    texture.deviceOpaque = IsOpaque(texture.pixels);
    // Code that changes the pixels must also change pixelVersion, or BindTexture goes on showing
    // the old upload.
    texture.uploadedVersion = texture.pixelVersion;
}

// Uploads the picture when it is new, changed or from another device, then binds it with its
// sampler. The result tells Draw whether all texels are opaque; the white texture, used when there
// is no picture, counts as such.
bool CGLRenderDevice::BindTexture(const SDrawBatch& batch)
{
    STextureInfo* texture = batch.texture;
    GLuint name = m_WhiteTexture;
    bool opaque = true;
    // Point sampling where it shows the same as linear filtering: it costs a software
    // rasteriser about half as much.
    int sampler = (m_Wrap ? 2 : 0) | (batch.pixelExact ? 1 : 0);
    if (texture != nullptr && texture->HasTexture())
    {
        if (texture->deviceGeneration != m_Generation || texture->deviceTexture == 0 ||
            texture->uploadedVersion != texture->pixelVersion)
            Upload(*texture);
        name = texture->deviceTexture;
        opaque = texture->deviceOpaque;
        // The picture's own wish for point sampling adds to the batch's; neither can turn the
        // other off.
        if (texture->nearestFilter)
            sampler |= 1;
    }
    if (name != m_BoundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        m_BoundTexture = name;
    }
    if (m_Samplers[sampler] != m_BoundSampler)
    {
        m_BoundSampler = m_Samplers[sampler];
        glBindSampler(0, m_BoundSampler);
    }
    return opaque;
}

void CGLRenderDevice::EnableBlending(bool on)
{
    if (on == m_Blending)
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    m_Blending = on;
}

// Makes sure that both parts of a batch fit the current ring, and changes rings when either does
// not. The offsets are moved on by Stream, not here. Callers first end any mapping and check that
// the batch fits an empty ring.
void CGLRenderDevice::MakeRoom(GLsizeiptr vertexBytes, GLsizeiptr indexBytes)
{
    if (m_VertexOffset + vertexBytes <= VERTEX_RING_BYTES && m_IndexOffset + indexBytes <= INDEX_RING_BYTES)
        return;
    // The other ring, from its start, once the draws that read it last are done: its memory is
    // used again instead of new memory being made (and faulted in) at every turn.
    SRing& full = m_Rings[m_Ring];
    // Marks the last draws that read this ring, to be waited for when its turn comes again.
    full.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_Ring = (m_Ring + 1) % RING_COUNT;
    SRing& next = m_Rings[m_Ring];
    if (next.drawn != nullptr)
    {
        // Waits at most one second. The flush bit hands the fence itself to the driver; otherwise
        // the wait could be for commands that were never sent.
        glClientWaitSync(next.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(next.drawn);
        next.drawn = nullptr;
    }
    // Brings the ring's index buffer and attribute pointers along with it.
    glBindVertexArray(next.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, next.vertices);
    m_VertexOffset = 0;
    m_IndexOffset = 0;
}

bool CGLRenderDevice::AcquireBatch(int vertexCount, int indexCount, SVertex*& vertices, uint16_t*& indices)
{
    // One mapping is open at a time. Since the offsets move only in Stream, room given up undrawn
    // is handed out again.
    ReleaseBatch();
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(vertexCount) * sizeof(SVertex);
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indexCount) * sizeof(uint16_t);
    if (!m_Created || vertexCount <= 0 || indexCount <= 0 || vertexBytes > VERTEX_RING_BYTES ||
        indexBytes > INDEX_RING_BYTES)
        return false;
    MakeRoom(vertexBytes, indexBytes);
    // Ranges never handed to a draw since the ring's storage was made: no waiting for draws.
    const GLbitfield access =
        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;
    void* v = glMapBufferRange(GL_ARRAY_BUFFER, m_VertexOffset, vertexBytes, access);
    void* i = v != nullptr ? glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, m_IndexOffset, indexBytes, access) : nullptr;
    // Both parts are mapped or neither: a vertex mapping left open would make later draws from
    // that buffer fail. The caller's pointers stay untouched when the result is false.
    if (i == nullptr)
    {
        if (v != nullptr)
            glUnmapBuffer(GL_ARRAY_BUFFER);
        return false;
    }
    m_MappedVertices = static_cast<SVertex*>(v);
    m_MappedIndices = static_cast<uint16_t*>(i);
    vertices = m_MappedVertices;
    indices = m_MappedIndices;
    return true;
}

void CGLRenderDevice::ReleaseBatch()
{
    // This pointer alone tells whether a mapping is open, as both are set and cleared together.
    if (m_MappedVertices == nullptr)
        return;
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    m_MappedVertices = nullptr;
    m_MappedIndices = nullptr;
}

// Puts the batch's data into the current ring, reports where it begins and moves the offsets past
// it, so the next batch never overwrites data a pending draw still reads.
void CGLRenderDevice::Stream(const SDrawBatch& batch, GLintptr& vertexOffset, GLintptr& indexOffset)
{
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(batch.vertexCount) * sizeof(SVertex);
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(batch.indexCount) * sizeof(uint16_t);
    // Both pointers must be the acquired ones; a batch with either from elsewhere is copied below.
    if (m_MappedVertices != nullptr && batch.vertices == m_MappedVertices && batch.indices == m_MappedIndices)
    {
        // Written in place: only what was filled goes to the device.
        glFlushMappedBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes);
        // The range counts from the start of the mapping, not of the buffer, hence 0. The batch
        // may hold less than was acquired, but not more.
        glFlushMappedBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes);
        // Unmapped before the draw, because GL refuses to draw from a buffer mapped this way.
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
        m_MappedVertices = nullptr;
        m_MappedIndices = nullptr;
        vertexOffset = m_VertexOffset;
        indexOffset = m_IndexOffset;
        m_VertexOffset += vertexBytes;
        m_IndexOffset += indexBytes;
        return;
    }
    // An unused mapping must end first: glBufferSubData fails on a mapped buffer.
    ReleaseBatch();
    MakeRoom(vertexBytes, indexBytes);
    glBufferSubData(GL_ARRAY_BUFFER, m_VertexOffset, vertexBytes, batch.vertices);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, m_IndexOffset, indexBytes, batch.indices);
    vertexOffset = m_VertexOffset;
    indexOffset = m_IndexOffset;
    m_VertexOffset += vertexBytes;
    m_IndexOffset += indexBytes;
}

void CGLRenderDevice::Draw(const SDrawBatch& batch)
{
    if (!m_Created || batch.vertexCount <= 0 || batch.indexCount <= 0 || batch.vertices == nullptr ||
        batch.indices == nullptr || static_cast<GLsizeiptr>(batch.vertexCount) * sizeof(SVertex) > VERTEX_RING_BYTES ||
        static_cast<GLsizeiptr>(batch.indexCount) * sizeof(uint16_t) > INDEX_RING_BYTES)
    {
        // A refused batch still gives up its acquired memory, so no mapping stays open.
        ReleaseBatch();
        return;
    }
    // Masks come first, even for an all-white batch: the masked shader multiplies by white, which
    // changes nothing.
    if (m_Clip.maskCount > 0)
        UseProgram(PROGRAM_MASKED);
    else
        UseProgram(batch.opaqueWhite ? PROGRAM_UNTINTED : PROGRAM_TINTED);
    // Normal blending of opaque texels in opaque colours writes them unchanged: without
    // blending the destination is not read.
    const bool opaque = BindTexture(batch) && batch.opaqueColors;
    // Settled before the pending clear is looked at, since the test below relies on m_Blending
    // being that of this batch.
    EnableBlending(!(opaque && m_BlendMode == 3));
    if (m_ClearPending)
    {
        // Blending would mix in the old output, and a scissor or mask could leave pixels
        // unwritten; in each case the clear is still needed.
        if (batch.coversOutput && !m_Blending && !m_Clip.scissor && m_Clip.maskCount == 0)
        {
            m_ClearPending = false; // every pixel is written over
            ++m_ClearsSkipped;
        }
        else
            ApplyPendingClear();
    }
    GLintptr vertexOffset = 0;
    GLintptr indexOffset = 0;
    Stream(batch, vertexOffset, indexOffset);

    // The division is exact, as the offset grows by whole vertices. The batch's indices count from
    // its own first vertex: behind 400 vertices in the ring, its index 0 reads vertex 400.
    const GLint baseVertex = static_cast<GLint>(vertexOffset / static_cast<GLintptr>(sizeof(SVertex)));
    const int run = m_MaxIndicesPerDraw > 0 ? m_MaxIndicesPerDraw : batch.indexCount;
    for (int first = 0; first < batch.indexCount; first += run)
    {
        // 2,500 indices with a run of 1,020 are drawn as 1,020, 1,020 and 460.
        const int count = batch.indexCount - first < run ? batch.indexCount - first : run;
        const uintptr_t offset = static_cast<uintptr_t>(indexOffset) + static_cast<uintptr_t>(first) * sizeof(uint16_t);
        glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(offset), baseVertex);
        m_IndicesSinceFlush += count;
        // With the default limits, 59 full runs (60,180 indices) reach the flush. A limit of 0 or
        // less turns it off.
        if (m_FlushIndices > 0 && m_IndicesSinceFlush >= m_FlushIndices)
        {
            glFlush();
            m_IndicesSinceFlush = 0;
            m_PixelsSinceFlush = 0;
        }
    }
    // A large picture goes to the rasteriser at once, which fills it while the rest of the
    // frame is built.
    m_PixelsSinceFlush += batch.pixels;
    // Checked once per batch, after all its runs, because the pixel count is known for the batch
    // as a whole.
    if (m_FlushPixels > 0 && m_PixelsSinceFlush >= m_FlushPixels)
    {
        glFlush();
        m_IndicesSinceFlush = 0;
        m_PixelsSinceFlush = 0;
    }
}

void CGLRenderDevice::Present()
{
    if (!m_Created)
        return;
    ReleaseBatch();
    // A frame in which nothing was drawn still gets its colour here.
    ApplyPendingClear();
    // The rasteriser draws the frame while the program goes on; ShowFrame swaps it in.
    if (m_FrameDrawn != nullptr)
        glDeleteSync(m_FrameDrawn);
    // The new fence comes after all earlier commands, so it also covers the frame whose fence was
    // just deleted.
    m_FrameDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // IsDrawn polls without flushing, so the fence has to be sent off here or it might never
    // signal.
    glFlush();
    m_PixelsSinceFlush = 0;
    m_IndicesSinceFlush = 0;
    m_FramePending = true;
}

bool CGLRenderDevice::IsDrawn()
{
    if (!m_Created || m_FrameDrawn == nullptr)
        return true;
    // A timeout of 0 makes this a question, not a wait. With no fence at all, nothing is
    // outstanding and the answer above is true.
    const GLenum state = glClientWaitSync(m_FrameDrawn, 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void CGLRenderDevice::Finish()
{
    if (!m_Created)
        return;
    // The clear has not reached GL yet, so glFinish alone would not cover it.
    ApplyPendingClear();
    glFinish();
}

void CGLRenderDevice::ShowFrame()
{
    if (!m_Created || !m_FramePending)
        return;
    // Cleared at once, so a second call without a new Present swaps nothing.
    m_FramePending = false;
    if (m_FrameDrawn != nullptr)
    {
        // The fence is no longer needed: the swap follows the frame's commands in the same
        // context. From here IsDrawn answers true.
        glDeleteSync(m_FrameDrawn);
        m_FrameDrawn = nullptr;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window != nullptr)
        SDL_GL_SwapWindow(window);
}

bool CGLRenderDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgb)
{
    if (!m_Created || width <= 0 || height <= 0 || rgb == nullptr)
        return false;
    // Without this, a read right after Clear would return the previous contents.
    ApplyPendingClear();
    int outputWidth = 0;
    int outputHeight = 0;
    GetOutputSize(outputWidth, outputHeight);
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    // Rows of three-byte pixels must follow one another without padding, as the stride below
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The lowest row wanted, counted from the bottom: in an output 600 high, y = 10 and height 20
    // start at 570.
    glReadPixels(x, outputHeight - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int row = 0; row < height; ++row)
    {
        // GL delivers the bottom row first, so for height 20 the caller's row 0 is taken from row
        // 19. The caller's buffer needs width * height * 3 bytes.
        const uint8_t* source = rows.data() + static_cast<size_t>(height - 1 - row) * stride;
        std::copy(source, source + stride, rgb + static_cast<size_t>(row) * stride);
    }
    return glGetError() == GL_NO_ERROR;
}

void CGLRenderDevice::FreeReleasedTextures()
{
    std::vector<std::pair<GLuint, uint32_t>> released;
    {
        std::lock_guard<std::mutex> lock(g_ReleasedMutex);
        // Swapped out under the lock, so threads that release textures do not wait for the GL
        // calls below.
        released.swap(g_ReleasedTextures);
    }
    for (const auto& [name, generation] : released)
    {
        // The name came from an earlier device and may stand for another texture now.
        if (generation != m_Generation)
            continue;
        // Deleting a bound texture unbinds it, and GL may hand out the same name again.
        // m_BoundTexture would then match wrongly and BindTexture would skip a bind it needs.
        if (name == m_BoundTexture)
        {
            glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
            m_BoundTexture = m_WhiteTexture;
        }
        glDeleteTextures(1, &name);
    }
}
} // namespace TVZ
