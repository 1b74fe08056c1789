#pragma once

#include "core/Vector.h"
#include "render/SpriteMesh.h"
#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <string>
#include <vector>

namespace TVZ
{
class CResourceManager;
class CTextureResource;
struct SAtlasFrame;
struct STextureInfo;
} // namespace TVZ

namespace TVZ::tarvel::ui
{
class IImageShader;

// mask[x][y]: whether the picture's pixel under (x, y) of the frame is not fully transparent.
using TAlphaMask = std::vector<std::vector<bool>>;

// One textured quad: a texture file or an atlas frame, optionally stretched by nine slices,
// cropped, warped at its corners, and hit only on its opaque pixels.
class CImageWidget : public CBaseWidget
{
public:
    // Tags of the nine-slice pieces, in creation order.
    enum Scale9Tag
    {
        TAG_UPPER_LEFT = -20000,
        TAG_TOP = -19999,
        TAG_UPPER_RIGHT = -19998,
        TAG_LEFT = -19997,
        TAG_CENTRE = -19996,
        TAG_RIGHT = -19995,
        TAG_LOWER_LEFT = -19994,
        TAG_BOTTOM = -19993,
        TAG_LOWER_RIGHT = -19992
    };

    CImageWidget() = default;
    // Gives the held texture back to the cache.
    ~CImageWidget() override;

    void Init() override;
    TVZ::Vector GetContentSize() const override;
    // Inside the quad and, with the alpha mask on, over an opaque pixel.
    bool HitTest(const TVZ::Vector& point) override;
    void OnPositionChanged() override { m_VerticesDirty = true; }
    void OnRotationChanged() override { m_VerticesDirty = true; }
    void OnScaleChanged() override { m_VerticesDirty = true; }
    // Also hands the picture's red, green and blue on to the nine-slice pieces.
    void OnColorChanged() override;
    void OnTransformChanged() override { m_VerticesDirty = true; }
    void OnSizeChanged() override;
    void OnHotSpotChanged() override;
    // "texture" and "mesh_warp".
    void LoadFromXml(const pugi::xml_node& element) override;
    void SetScale9(bool scale9) override;
    ReturnCodes Draw() override;

    virtual IImageShader* GetShader() const { return m_Shader; }
    // A shader effect for this picture's draw; not owned (null draws as usual).
    virtual void SetShader(IImageShader* shader) { m_Shader = shader; }
    virtual bool IsVerticesDirty() const { return m_VerticesDirty; }
    virtual void SetVerticesDirty(bool dirty) { m_VerticesDirty = dirty; }

    // The picture by name: an atlas image id, else a texture file, else the placeholder.
    // "%LOCALE%" in the name stands for the current language.
    void SetTexture(const std::string& name);
    // The picture of an already loaded texture resource; null drops the picture.
    void SetTextureResource(TVZ::CTextureResource* resource);
    // Shows the left fraction fx and the top (or bottom) fraction fy of the picture.
    void Crop(float fx, float fy, bool fromBottom);
    // The mask of the current picture's opaque pixels (empty without a texture).
    TAlphaMask ReadAlphaMask();
    // Keeps a mask for the hit test; the hit test uses it once the alpha mask is switched on.
    void SetAlphaMask(TAlphaMask mask);
    const TAlphaMask& GetAlphaMask() const { return m_AlphaMask; }
    bool GetUseAlphaMask() const { return m_UseAlphaMask; }
    void SetUseAlphaMask(bool use) { m_UseAlphaMask = use; }
    // The hit test on the picture's opaque pixels, reading the mask at the first call.
    bool HitTestOpaque(const TVZ::Vector& point);
    // Rebuilds the quad now.
    void UpdateMesh();
    // Creates or updates the nine pieces of a nine-slice picture.
    void BuildScale9();

    const std::string& GetTextureName() const { return m_TextureName; }
    TVZ::CTextureResource* GetTextureResource() const { return m_Texture; }
    // The held texture's record (null without one).
    TVZ::STextureInfo* GetTextureInfo() const;
    const TVZ::SAtlasFrame* GetAtlasFrame() const { return m_FromAtlas ? m_Frame : nullptr; }
    bool IsFromAtlas() const { return m_FromAtlas; }
    const TVZ::Vector& GetDrawSize() const { return m_DrawSize; }
    void SetDrawSize(const TVZ::Vector& size);
    const TVZ::Vector& GetOffset() const { return m_Offset; }
    // Texture coordinates of the upper-left and lower-right corners.
    void SetUV(float u1, float v1, float u2, float v2);
    void GetUV(float& u1, float& v1, float& u2, float& v2) const;
    float GetCropX() const { return m_CropX; }
    float GetCropY() const { return m_CropY; }
    bool GetWrapAddressing() const { return m_WrapAddressing; }
    void SetWrapAddressing(bool wrap) { m_WrapAddressing = wrap; }
    bool GetSizeBasedCoords() const { return m_SizeBasedCoords; }
    void SetSizeBasedCoords(bool sizeBased);
    bool IsMeshFrozen() const { return m_MeshFrozen; }
    void SetMeshFrozen(bool frozen) { m_MeshFrozen = frozen; }
    TVZ::CSpriteMesh& GetMesh() { return m_Mesh; }
    // Corner offsets of the quad (upper-left, upper-right, lower-left, lower-right).
    void SetMeshWarp(int corner, const TVZ::Vector& offset);
    CBaseWidget* GetScale9Container() const { return m_Scale9Container.Get(); }

    // Reads "x,y;x,y;..." into up to four corner offsets; an entry without exactly two numbers
    // leaves its corner at 0. False when some entry was malformed.
    static bool ParseMeshWarp(const std::string& text, TVZ::Vector corners[4]);

private:
    void ReleaseTexture();
    void HoldTexture(TVZ::CTextureResource* resource, TVZ::CResourceManager* cache, bool counted);

    IImageShader* m_Shader = nullptr;
    bool m_VerticesDirty = true;
    bool m_UseAlphaMask = false;
    TVZ::Vector m_DrawSize;
    std::string m_TextureName;
    TVZ::CTextureResource* m_Texture = nullptr;
    TVZ::CResourceManager* m_TextureCache = nullptr; // where the held reference is given back
    bool m_TextureCounted = false;                   // the held texture carries one of our counts
    const TVZ::SAtlasFrame* m_Frame = nullptr;
    COwnedChild<CBaseWidget> m_Scale9Container;
    float m_U1 = 0.0f;
    float m_V1 = 0.0f;
    float m_U2 = 1.0f;
    float m_V2 = 1.0f;
    bool m_FromAtlas = false;
    bool m_SizeBasedCoords = false;
    bool m_WrapAddressing = false;
    bool m_MeshFrozen = false;
    bool m_BuildingScale9 = false;
    TVZ::Vector m_Offset;
    TVZ::CSpriteMesh m_Mesh;
    TAlphaMask m_AlphaMask;
    int m_AlphaMaskWidth = 0;
    int m_AlphaMaskHeight = 0;
    float m_CropX = 1.0f;
    float m_CropY = 1.0f;
};
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel
{
// A new registered image widget showing the named picture.
ui::CImageWidget* CreateImageWidget(const std::string& textureName);
} // namespace TVZ::tarvel
