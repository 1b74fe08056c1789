#include "platform/gl/GLRenderDevice.h"

#include "core/Console.h"
#include "render/PngImage.h"
#include "render/TextureInfo.h"
#include "render/Vertex.h"

#include <SDL.h>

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
std::vector<std::pair<GLuint, uint32_t>> g_ReleasedTextures;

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

const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main()
{
    o_Color = texture(u_Texture, v_TexCoord) * v_Color;
}
)";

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

GLuint LinkProgram()
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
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

int DefaultMaxIndicesPerDraw()
{
    // Software rasterisers bin long draws on one thread; short runs spread better.
    if (const char* value = std::getenv("TVZ_MAX_DRAW_INDICES"))
        return std::atoi(value);
    return 996;
}
} // namespace

std::unique_ptr<IRenderDevice> CreateGLRenderDevice()
{
    return std::make_unique<CGLRenderDevice>();
}

void ReleaseDeviceTexture(STextureInfo& texture)
{
    if (texture.deviceTexture != 0)
    {
        std::lock_guard<std::mutex> lock(g_ReleasedMutex);
        g_ReleasedTextures.emplace_back(texture.deviceTexture, texture.deviceGeneration);
    }
    texture.deviceTexture = 0;
    texture.deviceGeneration = 0;
    texture.uploadedVersion = 0;
}

CGLRenderDevice::CGLRenderDevice()
{
    SetMaxIndicesPerDraw(DefaultMaxIndicesPerDraw());
}

CGLRenderDevice::~CGLRenderDevice()
{
    Destroy();
}

void CGLRenderDevice::SetMaxIndicesPerDraw(int count)
{
    // Whole quads (six indices) per run; 0 or less draws each batch in one call.
    m_MaxIndicesPerDraw = count <= 0 ? 0 : (count < 6 ? 6 : count - count % 6);
}

bool CGLRenderDevice::Create()
{
    Destroy();
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    if (epoxy_gl_version() < 33)
    {
        PrintError("OpenGL 3.3 is not available (version %d.%d)", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    m_Program = LinkProgram();
    if (m_Program == 0)
        return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest > 0)
        SetLargestImageSide(static_cast<uint32_t>(largest)); // larger images are refused when read
    m_Generation = ++g_DeviceGeneration;

    glUseProgram(m_Program);
    m_MatrixLocation = glGetUniformLocation(m_Program, "u_Matrix");
    glUniform1i(glGetUniformLocation(m_Program, "u_Texture"), 0);

    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glGenBuffers(1, &m_IndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                          reinterpret_cast<void*>(offsetof(SVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(offsetof(SVertex, u)));

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_WhiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    m_BoundTexture = m_WhiteTexture;

    // Samplers by index: bit 0 nearest, bit 1 wrap.
    glGenSamplers(4, m_Samplers);
    for (int i = 0; i < 4; ++i)
    {
        const GLint filter = (i & 1) ? GL_NEAREST : GL_LINEAR;
        const GLint address = (i & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_S, address);
        glSamplerParameteri(m_Samplers[i], GL_TEXTURE_WRAP_T, address);
    }
    m_BoundSampler = m_Samplers[0];
    glBindSampler(0, m_BoundSampler);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Wrap = false;
    m_Created = true;
    return true;
}

void CGLRenderDevice::Destroy()
{
    if (!m_Created)
        return;
    m_Created = false;
    if (SDL_GL_GetCurrentContext() == nullptr)
        return; // the context and everything in it are gone already
    glDeleteSamplers(4, m_Samplers);
    glDeleteTextures(1, &m_WhiteTexture);
    glDeleteBuffers(1, &m_VertexBuffer);
    glDeleteBuffers(1, &m_IndexBuffer);
    glDeleteVertexArrays(1, &m_VertexArray);
    glDeleteProgram(m_Program);
    m_Program = 0;
    m_VertexArray = m_VertexBuffer = m_IndexBuffer = m_WhiteTexture = 0;
}

void CGLRenderDevice::GetOutputSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window != nullptr)
        SDL_GL_GetDrawableSize(window, &width, &height);
}

void CGLRenderDevice::SetProjection(int width, int height, const float* matrix)
{
    if (!m_Created)
        return;
    glViewport(0, 0, width, height);
    glUniformMatrix4fv(m_MatrixLocation, 1, GL_FALSE, matrix);
}

void CGLRenderDevice::Clear(uint32_t color)
{
    if (!m_Created)
        return;
    FreeReleasedTextures();
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 ((color >> 24) & 0xFF) / 255.0f);
    glClearDepth(0.0);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CGLRenderDevice::ClearStencil()
{
    if (!m_Created)
        return;
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void CGLRenderDevice::SetBlendMode(int mode)
{
    if (!m_Created)
        return;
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

void CGLRenderDevice::SetStencilMode(EStencilMode mode)
{
    if (!m_Created)
        return;
    switch (mode)
    {
    case EStencilMode::Off:
        glDisable(GL_STENCIL_TEST);
        break;
    case EStencilMode::WriteMask:
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_NEVER, 2, 0xFF);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        break;
    case EStencilMode::ApplyMask:
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_LESS, 1, 0xFF);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        break;
    }
}

void CGLRenderDevice::SetTextureWrap(bool wrap)
{
    m_Wrap = wrap;
}

void CGLRenderDevice::Upload(STextureInfo& texture)
{
    if (texture.deviceTexture == 0 || texture.deviceGeneration != m_Generation)
    {
        glGenTextures(1, &texture.deviceTexture);
        texture.deviceGeneration = m_Generation;
        texture.deviceWidth = 0;
        texture.deviceHeight = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture.deviceTexture);
    m_BoundTexture = texture.deviceTexture;
    if (texture.deviceWidth == texture.width && texture.deviceHeight == texture.height)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_BGRA, GL_UNSIGNED_BYTE,
                        texture.pixels.data());
    }
    else
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
        texture.deviceWidth = texture.width;
        texture.deviceHeight = texture.height;
    }
    texture.uploadedVersion = texture.pixelVersion;
}

void CGLRenderDevice::BindTexture(STextureInfo* texture)
{
    GLuint name = m_WhiteTexture;
    int sampler = m_Wrap ? 2 : 0;
    if (texture != nullptr && texture->HasTexture())
    {
        if (texture->deviceGeneration != m_Generation || texture->deviceTexture == 0 ||
            texture->uploadedVersion != texture->pixelVersion)
            Upload(*texture);
        name = texture->deviceTexture;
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
}

void CGLRenderDevice::Draw(STextureInfo* texture, const SVertex* vertices, int vertexCount, const uint16_t* indices,
                           int indexCount)
{
    if (!m_Created || vertexCount <= 0 || indexCount <= 0)
        return;
    BindTexture(texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * sizeof(SVertex), vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(uint16_t), indices,
                 GL_STREAM_DRAW);
    const int run = m_MaxIndicesPerDraw > 0 ? m_MaxIndicesPerDraw : indexCount;
    for (int first = 0; first < indexCount; first += run)
    {
        const int count = indexCount - first < run ? indexCount - first : run;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint16_t)));
    }
}

void CGLRenderDevice::Present()
{
    if (!m_Created)
        return;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window != nullptr)
        SDL_GL_SwapWindow(window);
}

bool CGLRenderDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgb)
{
    if (!m_Created || width <= 0 || height <= 0 || rgb == nullptr)
        return false;
    int outputWidth = 0;
    int outputHeight = 0;
    GetOutputSize(outputWidth, outputHeight);
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, outputHeight - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int row = 0; row < height; ++row)
    {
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
        released.swap(g_ReleasedTextures);
    }
    for (const auto& [name, generation] : released)
    {
        if (generation != m_Generation)
            continue;
        if (name == m_BoundTexture)
        {
            glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
            m_BoundTexture = m_WhiteTexture;
        }
        glDeleteTextures(1, &name);
    }
}
} // namespace TVZ
