/*
 * Draws one quad, or nine pieces that stretch to a size, from a standalone texture or an atlas
 * frame. SetTexture resolves the name, takes hold of the resource and sets the UVs and size;
 * setters mark the mesh dirty and Draw rebuilds it just before use. With scale9 on the widget adds
 * no mesh of its own: BuildScale9 lays out nine child images inside m_Scale9Container, which Init
 * must have created. Hit tests use the corner polygon and, once HitTestOpaque has read one, an
 * alpha mask.
 */
#include "ui/ImageWidget.h"

#include "core/Color.h"
#include "core/Console.h"
#include "core/Geometry.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "render/AtlasFrame.h"
#include "render/Render.h"
#include "render/TextureInfo.h"
#include "render/TextureManager.h"
#include "ui/ImageShader.h"
#include "ui/LayoutLoader.h"
#include "ui/PointText.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
constexpr int kNineSliceLayer = -10000;

std::vector<TVZ::Vector> ToPolygon(const CBaseWidget::Corners& corners)
{
    return std::vector<TVZ::Vector>(corners.begin(), corners.end());
}
} // namespace

CImageWidget::~CImageWidget()
{
    ReleaseTexture();
}

void CImageWidget::Init()
{
    m_VerticesDirty = true;
    m_MeshFrozen = false;
    m_SizeBasedCoords = false;
    // Four corners and six indices: two triangles make the quad.
    m_Mesh.Allocate(4, 6);
    m_BuildingScale9 = false;
    m_CropX = 1.0f;
    m_CropY = 1.0f;
    SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    ReleaseTexture();
    m_Frame = nullptr;
    m_FromAtlas = false;
    m_Shader = nullptr;
    m_WrapAddressing = false;
    m_UseAlphaMask = false;

    CBaseWidget* container = Create<CBaseWidget>();
    container->SetLayer(kNineSliceLayer);
    // Tints reach the pieces (OnColorChanged hands the picture's colour on).
    container->SetCascadeColorChange(true);
    m_Scale9Container.Reset(container);
    AddChild(container);
}

TVZ::STextureInfo* CImageWidget::GetTextureInfo() const
{
    return m_Texture ? m_Texture->GetTexture() : nullptr;
}

// A count goes back to the cache just for a counted hold, which leaves out the placeholder. The
// fields are cleared, so a second call does nothing.
void CImageWidget::ReleaseTexture()
{
    if (m_Texture && m_TextureCounted && m_TextureCache)
        m_TextureCache->ReleaseResource(m_Texture);
    m_Texture = nullptr;
    m_TextureCache = nullptr;
    m_TextureCounted = false;
}

// Overwrites the former hold without giving it back, so callers run ReleaseTexture first.
void CImageWidget::HoldTexture(TVZ::CTextureResource* resource, TVZ::CResourceManager* cache, bool counted)
{
    m_Texture = resource;
    m_TextureCache = cache;
    m_TextureCounted = resource && cache && counted;
}

void CImageWidget::SetTexture(const std::string& name)
{
    m_TextureName = name;
    ReleaseTexture();

    // m_TextureName keeps the name as given, and the lookups use the mapped one: with the language
    // "en", "ui/%LOCALE%/a.png" becomes "ui/en/a.png" before GetRealPath.
    std::string mapped = TVZ::ReplaceString(name, "%LOCALE%", CWidgetServices::GetLanguage(), true);
    mapped = CWidgetServices::GetRealPath(mapped);
    TVZ::CResourceManager* cache = CWidgetServices::GetResources();

    if (const TVZ::SAtlasFrame* frame = CWidgetServices::FindFrame(mapped))
    {
        m_Offset = frame->offset;
        m_Frame = frame;
        m_FromAtlas = true;
        if (cache)
            HoldTexture(cache->GetTextureResource(CWidgetServices::GetRealPath(frame->texturePath)), cache, true);
        SetUV(frame->u1, frame->v1, frame->u2, frame->v2);
        SetSize(frame->fullSize);
        // Follows SetSize, because OnSizeChanged sets m_DrawSize to the whole size. A 64 x 64
        // picture trimmed to 40 x 50 in the atlas keeps a 64 x 64 widget and draws a 40 x 50 quad
        // at the frame's offset.
        m_DrawSize = frame->size;
    }
    else
    {
        m_Offset = TVZ::Vector();
        m_Frame = nullptr;
        m_FromAtlas = false;
        TVZ::CTextureResource* resource = cache ? cache->GetTextureResource(mapped) : nullptr;
        if (resource)
        {
            HoldTexture(resource, cache, true);
            const float width = static_cast<float>(resource->GetWidth());
            const float height = static_cast<float>(resource->GetHeight());
            SetSize(TVZ::Vector(width, height));
            const TVZ::STextureInfo* info = resource->GetTexture();
            // The last two tests keep the division below away from zero.
            if (!info || (info->size.x == width && info->size.y == height) || width <= 0.0f || height <= 0.0f)
            {
                SetUV(0.0f, 0.0f, 1.0f, 1.0f);
            }
            else
            {
                // The picture covers just part of the resource's extent: for a resource of 256 x
                // 128 and an info size of 200 x 100, both UVs end at 0.78125 and the widget is 200
                // x 100.
                SetUV(0.0f, 0.0f, info->size.x / width, info->size.y / height);
                SetSize(TVZ::Vector(info->size.x, info->size.y));
            }
            BuildScale9();
        }
        else
        {
            SetTextureResource(TVZ::CTextureResource::GetDefault());
        }
    }
    m_VerticesDirty = true;
}

void CImageWidget::SetTextureResource(TVZ::CTextureResource* resource)
{
    // Null drops the texture but keeps the size and the UVs.
    if (!resource)
    {
        ReleaseTexture();
        m_VerticesDirty = true;
        return;
    }
    // One count of the cache for a cached resource; the placeholder is not counted.
    TVZ::CResourceManager* cache = CWidgetServices::GetResources();
    bool counted = false;
    // FindResource makes sure that the cache holds this very object under its path before
    // GetResource takes a count.
    if (cache && resource != TVZ::CTextureResource::GetDefault() && cache->FindResource(resource->GetPath()) == resource)
        counted = cache->GetResource(resource->GetPath()) == resource;
    // The new count is taken before the old one is given back, so setting the same resource again
    // does not let its count touch zero.
    ReleaseTexture();
    HoldTexture(resource, cache, counted);

    m_TextureName = resource->GetPath();
    m_Frame = nullptr;
    m_FromAtlas = false;
    m_Offset = TVZ::Vector();
    SetSize(TVZ::Vector(static_cast<float>(resource->GetWidth()), static_cast<float>(resource->GetHeight())));
    m_VerticesDirty = true;
    BuildScale9();
}

void CImageWidget::Crop(float fx, float fy, bool fromBottom)
{
    m_CropX = fx;
    m_CropY = fy;
    if (m_FromAtlas && m_Frame)
    {
        const TVZ::SAtlasFrame& f = *m_Frame;
        // fx and fy are the shares to keep. For a frame with v from 0 to 0.5 and fy = 0.5, dv is
        // 0.25: the upper half is 0 to 0.25, and with fromBottom it is 0.25 to 0.5.
        const float dv = (f.v2 - f.v1) * fy;
        const float v1 = fromBottom ? f.v2 - dv : f.v1;
        const float v2 = fromBottom ? f.v2 : f.v1 + dv;
        SetUV(f.u1, v1, f.u1 + (f.u2 - f.u1) * fx, v2);
        SetSize(TVZ::Vector(f.size.x * fx, f.size.y * fy));
    }
    else if (m_Texture && m_Texture->GetWidth() > 0 && m_Texture->GetHeight() > 0)
    {
        const float w = static_cast<float>(m_Texture->GetWidth());
        const float h = static_cast<float>(m_Texture->GetHeight());
        // Pulls each edge in by half a texel, so that filtering does not mix in texels from beyond
        // the cut. A width of 100 with fx = 0.5 gives u from 0.005 to 0.495.
        const float du = 0.5f / w;
        const float dv = 0.5f / h;
        if (fromBottom)
            SetUV(du, 1.0f - fy + dv, fx - du, 1.0f - dv);
        else
            SetUV(du, dv, fx - du, fy - dv);
        const TVZ::STextureInfo* info = m_Texture->GetTexture();
        const TVZ::Vector infoSize = info ? info->size : TVZ::Vector(w, h);
        SetSize(TVZ::Vector(infoSize.x * fx, infoSize.y * fy));
    }
    m_VerticesDirty = true;
}

TVZ::Vector CImageWidget::GetContentSize() const
{
    if (!m_FromAtlas || !m_Frame)
        return m_Size;
    // Crop sets m_Size from the trimmed frame, so the content size starts from the untrimmed one:
    // a full size of 64 x 64 cropped to 0.5 by 1 gives 32 x 64.
    const TVZ::Vector base = GetScale9() ? m_Size : m_Frame->fullSize;
    return TVZ::Vector(base.x * m_CropX, base.y * m_CropY);
}

void CImageWidget::OnSizeChanged()
{
    m_VerticesDirty = true;
    m_DrawSize = m_Size;
    BuildScale9();
}

void CImageWidget::OnColorChanged()
{
    m_VerticesDirty = true;
    if (CBaseWidget* container = m_Scale9Container.Get())
    {
        const TVZ::Color& color = GetColor();
        // The pieces get the tint with alpha 255; the picture's own alpha is left out of it.
        container->SetColor(TVZ::Color(255, color.GetR(), color.GetG(), color.GetB()), true);
    }
}

void CImageWidget::OnHotSpotChanged()
{
    m_VerticesDirty = true;
    if (m_FromAtlas && m_Frame)
        m_Offset = m_Frame->offset;
}

// A later size change overwrites this with m_Size, so set the size first.
void CImageWidget::SetDrawSize(const TVZ::Vector& size)
{
    m_DrawSize = size;
    m_VerticesDirty = true;
}

void CImageWidget::SetUV(float u1, float v1, float u2, float v2)
{
    m_U1 = u1;
    m_V1 = v1;
    m_U2 = u2;
    m_V2 = v2;
    m_VerticesDirty = true;
}

void CImageWidget::GetUV(float& u1, float& v1, float& u2, float& v2) const
{
    u1 = m_U1;
    v1 = m_V1;
    u2 = m_U2;
    v2 = m_V2;
}

void CImageWidget::SetSizeBasedCoords(bool sizeBased)
{
    m_SizeBasedCoords = sizeBased;
    m_VerticesDirty = true;
}

void CImageWidget::SetMeshWarp(int corner, const TVZ::Vector& offset)
{
    if (corner < 0 || corner > 3)
        return;
    m_Mesh.m_CornerOffsets[corner] = offset;
    m_VerticesDirty = true;
}

// The world transform goes into the vertices, so a move needs a rebuild as much as a new size or
// colour does. While m_MeshFrozen is set, the vertices built last stay in use.
void CImageWidget::UpdateMesh()
{
    if (m_MeshFrozen)
        return;
    m_Mesh.BuildSprite(m_U1, m_V1, m_U2, m_V2, GetWorldTransform(), m_DrawSize, GetColor().GetPackedColor(),
                       GetTextureInfo(), m_SizeBasedCoords, m_Offset);
}

ReturnCodes CImageWidget::Draw()
{
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (!render)
        return RC_CONTINUE;
    render->SetBlendMode(GetBlendMode());
    if (render->GetTextureWrap() != m_WrapAddressing)
        render->SetTextureWrap(m_WrapAddressing);
    if (GetScale9())
        return RC_CONTINUE; // the pieces draw themselves
    if (m_VerticesDirty)
    {
        UpdateMesh();
        m_VerticesDirty = false;
    }
    // Without a texture the quad is added untextured and m_Shader is not used.
    if (!m_Texture)
    {
        render->AddMesh(nullptr, m_Mesh);
        return RC_CONTINUE;
    }
    TVZ::STextureInfo* info = GetTextureInfo();
    if (m_Shader)
    {
        // Meshes batched earlier must go out under the renderer's own program before the shader is
        // bound. ForgetTexture drops the renderer's note of the bound texture, since the shader
        // binds one itself.
        render->Flush(true);
        render->ForgetTexture();
        m_Shader->Begin(render->GetCombinedMatrix(), info);
    }
    render->AddMesh(info, m_Mesh);
    if (m_Shader)
    {
        // Flushed before End, otherwise this mesh would still wait in the batch when the shader is
        // unbound.
        render->Flush(true);
        render->ForgetTexture();
        m_Shader->End();
    }
    return RC_CONTINUE;
}

bool CImageWidget::HitTestOpaque(const TVZ::Vector& point)
{
    // The mask is read at the first call that needs it. If none can be read the flag stays off,
    // the polygon alone decides, and the next call tries again. Once it is on, plain HitTest uses
    // the mask too.
    if (!m_UseAlphaMask)
    {
        TAlphaMask mask = ReadAlphaMask();
        if (!mask.empty())
        {
            SetAlphaMask(std::move(mask));
            m_UseAlphaMask = true;
        }
    }
    return HitTest(point);
}

bool CImageWidget::HitTest(const TVZ::Vector& point)
{
    if (!TVZ::IsPointInPolygon(point, ToPolygon(GetCorners())))
        return false;
    if (!m_UseAlphaMask)
        return true;
    TVZ::Vector local;
    if (!WorldToLocal(point, local))
        return false;
    // The mask covers just the trimmed frame, which sits at an offset in the widget: with an
    // offset of (12, 7), the local point (20, 14) reads mask cell (8, 7).
    if (m_FromAtlas && m_Frame)
    {
        local.x -= m_Frame->offset.x;
        local.y -= m_Frame->offset.y;
    }
    // Written so that NaN misses too.
    if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < static_cast<float>(m_AlphaMaskWidth) &&
          local.y < static_cast<float>(m_AlphaMaskHeight)))
        return false;
    const size_t x = static_cast<size_t>(local.x);
    const size_t y = static_cast<size_t>(local.y);
    // The mask is indexed by column and then row. The size checks hold even if it is smaller than
    // the recorded width and height.
    return x < m_AlphaMask.size() && y < m_AlphaMask[x].size() && m_AlphaMask[x][y];
}

TAlphaMask CImageWidget::ReadAlphaMask()
{
    const TVZ::STextureInfo* info = GetTextureInfo();
    if (!m_Texture || !info)
        return TAlphaMask();
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    if (m_FromAtlas && m_Frame)
    {
        // Frame coordinates are widened by half a texel on each side; taken back here, so that
        // the mask covers the frame's own pixels.
        const float w = static_cast<float>(m_Texture->GetWidth());
        const float h = static_cast<float>(m_Texture->GetHeight());
        // For a texture 256 wide and a frame over texels 10 to 42, m_U1 * w is 9.5 and m_U2 * w is
        // 42.5; the corrections give 10 and 42, a mask 32 wide.
        x1 = m_U1 * w + 0.5f;
        y1 = m_V1 * h + 0.5f;
        x2 = m_U2 * w - 0.5f;
        y2 = m_V2 * h - 0.5f;
    }
    else
    {
        x2 = m_Size.x;
        y2 = m_Size.y;
    }
    // Truncated toward zero; a size that is negative or not a number gives an empty mask.
    const float maskWidth = x2 - x1;
    const float maskHeight = y2 - y1;
    // The upper bound keeps the cast within the range of int. A width of 31.7 gives 31; one of 0.9
    // gives 0 and with it an empty mask.
    m_AlphaMaskWidth = maskWidth >= 1.0f && maskWidth < 1.0e6f ? static_cast<int>(maskWidth) : 0;
    m_AlphaMaskHeight = maskHeight >= 1.0f && maskHeight < 1.0e6f ? static_cast<int>(maskHeight) : 0;
    if (m_AlphaMaskWidth == 0 || m_AlphaMaskHeight == 0)
        return TAlphaMask();
    return TVZ::CreateTextureHitMask(info, x1, y1, x2, y2);
}

void CImageWidget::SetAlphaMask(TAlphaMask mask)
{
    m_AlphaMask = std::move(mask);
}

void CImageWidget::SetScale9(bool scale9)
{
    // The base flag is set first because BuildScale9 returns at once while GetScale9() is false.
    // Turning it off hides the container and keeps the pieces for later.
    CBaseWidget::SetScale9(scale9);
    if (scale9)
        BuildScale9();
    if (CBaseWidget* container = m_Scale9Container.Get())
        container->SetVisible(scale9);
    m_VerticesDirty = true;
}

// Cuts the picture into four corners, four edge strips and a centre, and stretches a middle strip
// one texel thick along each axis that has room to grow. The corners keep their size.
void CImageWidget::BuildScale9()
{
    CBaseWidget* container = m_Scale9Container.Get();
    // m_BuildingScale9 stops the recursion: SetSize near the end leads through OnSizeChanged back
    // to here.
    if (m_BuildingScale9 || !GetScale9() || !m_Texture || !container)
        return;
    m_BuildingScale9 = true;

    static const int kHotSpots[9] = {HS_UL, HS_UL, HS_UR, HS_UL, HS_UL, HS_UR, HS_DL, HS_DL, HS_DR};
    // The pieces are made once and reused. Queued children count as well, or a second call before
    // they are attached would add another nine.
    if (container->GetChildren().empty() && container->GetPendingAdds().empty())
    {
        container->SetSize(GetSize());
        for (int i = 0; i < 9; ++i)
        {
            CImageWidget* piece = Create<CImageWidget>();
            container->AddChild(piece);
            // Tags run row by row from the upper left, matching kHotSpots and the pieces array
            // below.
            piece->SetTag(TAG_UPPER_LEFT + i);
            piece->SetAnchor(kHotSpots[i]);
            piece->SetHotSpot(kHotSpots[i]);
        }
    }
    CImageWidget* pieces[9] = {};
    for (int i = 0; i < 9; ++i)
    {
        pieces[i] = dynamic_cast<CImageWidget*>(container->GetChildByTag(TAG_UPPER_LEFT + i, false));
        // Done before placing, because it sets the piece to the size of the whole texture.
        if (pieces[i])
            pieces[i]->SetTextureResource(m_Texture);
    }
    CImageWidget* upperLeft = pieces[0];
    CImageWidget* top = pieces[1];
    CImageWidget* upperRight = pieces[2];
    CImageWidget* left = pieces[3];
    CImageWidget* centre = pieces[4];
    CImageWidget* right = pieces[5];
    CImageWidget* lowerLeft = pieces[6];
    CImageWidget* bottom = pieces[7];
    CImageWidget* lowerRight = pieces[8];

    const TVZ::STextureInfo* info = GetTextureInfo();
    const float W = info ? info->size.x : static_cast<float>(m_Texture->GetWidth());
    const float H = info ? info->size.y : static_cast<float>(m_Texture->GetHeight());
    if (!(W > 0.0f && H > 0.0f))
    {
        for (CImageWidget* piece : pieces)
            if (piece)
                piece->SetVisible(false);
        m_BuildingScale9 = false;
        return;
    }

    float u1 = 0.5f / W;
    float v1 = 0.5f / H;
    float u2 = 1.0f - 0.5f / W;
    float v2 = 1.0f - 0.5f / H;
    TVZ::Vector F(W, H);
    if (m_FromAtlas && m_Frame)
    {
        u1 = m_Frame->u1;
        v1 = m_Frame->v1;
        u2 = m_Frame->u2;
        v2 = m_Frame->v2;
        // The frame's extent in texels, taken from its UVs, stands in for the texture size.
        F = TVZ::Vector((u2 - u1) * W, (v2 - v1) * H);
    }
    const float mu = u1 + (u2 - u1) / 2;
    const float mv = v1 + (v2 - v1) / 2;
    const float tu = 1.0f / W;
    const float tv = 1.0f / H;
    // C measures the left and top pieces, D the right and bottom ones. For a picture 32 wide they
    // are 15 and 16, and the texel left between them is the strip that stretches.
    const TVZ::Vector C(F.x / 2 - 1.0f, F.y / 2 - 1.0f);
    const TVZ::Vector D(F.x / 2, F.y / 2);

    // The size being filled; an axis that the picture cannot fill takes the picture's size.
    TVZ::Vector S = GetSize();
    const bool stretchX = F.x < S.x;
    const bool stretchY = F.y < S.y;
    float leftWidth = C.x;
    float topHeight = C.y;
    // An axis that does not stretch shows no middle strip, so the left or top piece takes a full
    // half: 16 and 16 for a width of 32.
    if (!stretchX)
    {
        S.x = F.x;
        leftWidth = F.x / 2;
    }
    if (!stretchY)
    {
        S.y = F.y;
        topHeight = F.y / 2;
    }

    auto place = [](CImageWidget* piece, bool shown, float pu1, float pv1, float pu2, float pv2,
                    const TVZ::Vector& position, const TVZ::Vector& size) {
        if (!piece)
            return;
        piece->SetVisible(shown);
        if (!shown)
            return;
        piece->SetUV(pu1, pv1, pu2, pv2);
        piece->SetSize(size);
        piece->SetPosition(position);
    };

    // For a picture 32 wide in a widget 100 wide, the strip is 100 - 32 + 1 = 69 wide, and 15 + 69
    // + 16 fills the 100.
    place(top, stretchX, mu - tu, v1, mu, mv - tv, TVZ::Vector(C.x, 0), TVZ::Vector(S.x - F.x + 1, C.y));
    place(bottom, stretchX, mu - tu, mv, mu, v2, TVZ::Vector(C.x, 0), TVZ::Vector(S.x - F.x + 1, D.y));
    place(left, stretchY, u1, mv - tv, mu - tu, mv, TVZ::Vector(0, C.y), TVZ::Vector(leftWidth, S.y - F.y + 1));
    place(right, stretchY, mu, mv - tv, u2, mv, TVZ::Vector(0, C.y), TVZ::Vector(D.x, S.y - F.y + 1));

    place(upperLeft, true, u1, v1, mu - tu, mv - tv, TVZ::Vector(), TVZ::Vector(leftWidth, topHeight));
    place(upperRight, true, mu, v1, u2, mv - tv, TVZ::Vector(), TVZ::Vector(D.x, topHeight));
    place(lowerLeft, true, u1, mv, mu - tu, v2, TVZ::Vector(), TVZ::Vector(leftWidth, D.y));
    place(lowerRight, true, mu, mv, u2, v2, TVZ::Vector(), D);

    const bool fullX = F.x >= S.x;
    const bool fullY = F.y >= S.y;
    // Shown when at least one axis stretches. If x does not, the centre starts one unit to the
    // left and is 2 wide, covering the seam between the two halves: for a width of 32 it spans 15
    // to 17.
    place(centre, stretchX || stretchY, mu - tu, mv - tv, mu, mv,
          TVZ::Vector(leftWidth - (fullX ? 1.0f : 0.0f), topHeight - (fullY ? 1.0f : 0.0f)),
          TVZ::Vector(S.x - F.x + (fullX ? 2.0f : 1.0f), S.y - F.y + 1));

    // A widget smaller than its picture grows to the picture's size on that axis; z is kept.
    const TVZ::Vector own = GetSize();
    if (own.x != S.x || own.y != S.y)
        SetSize(TVZ::Vector(S.x, S.y, own.z));
    // Set after the widget's own size is final, since the right and lower pieces are anchored to
    // the container's edges.
    container->SetSize(GetSize());
    m_BuildingScale9 = false;
}

// A bad entry does not end the parsing; it makes the result false. Entries past the fourth are
// ignored, and a corner without an entry keeps the caller's value.
bool CImageWidget::ParseMeshWarp(const std::string& text, TVZ::Vector corners[4])
{
    bool wellFormed = true;
    std::vector<std::string> entries = TVZ::SplitString(text, ';');
    for (size_t k = 0; k < entries.size() && k < 4; ++k)
    {
        if (!ParsePointEntry(entries[k], corners[k]))
            wellFormed = false;
    }
    return wellFormed;
}

void CImageWidget::LoadFromXml(const pugi::xml_node& element)
{
    const TVZ::Vector layoutSize(CLayoutLoader::ReadLeadingFloat(element.attribute("width").value()),
                                 CLayoutLoader::ReadLeadingFloat(element.attribute("height").value()));
    if (pugi::xml_attribute texture = element.attribute("texture"))
        SetTexture(texture.value());
    // Comes after SetTexture, which sets the texture's own size. Without scale9, width and height
    // from the layout are not used here.
    if (GetScale9())
        SetSize(layoutSize);
    if (pugi::xml_attribute warp = element.attribute("mesh_warp"))
    {
        TVZ::Vector corners[4];
        if (!ParseMeshWarp(warp.value(), corners))
            TVZ::PrintError("Malformed mesh_warp - %s (%s)", warp.value(), GetName().c_str());
        // Applied even after the error above, so the corners that did parse still take effect.
        for (int i = 0; i < 4; ++i)
            m_Mesh.m_CornerOffsets[i] = corners[i];
        m_VerticesDirty = true;
    }
}
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel
{
// The new image has no parent yet; attaching it is left to the caller.
ui::CImageWidget* CreateImageWidget(const std::string& textureName)
{
    ui::CImageWidget* image = Create<ui::CImageWidget>();
    image->SetTexture(textureName);
    return image;
}
} // namespace TVZ::tarvel
