// Bakes bitmap fonts from TrueType files:
//   fontbake <data folder> <name>=<font file>:<pixel size> ...
// writes <data folder>/fonts/<name>.png (white glyphs, coverage in alpha) and
// <data folder>/fonts/<name>.xml (the BMFont XML layout: info, common, pages, chars, kernings),
// and the fonts list <data folder>/xml/fonts.xml naming every font baked.
#include "PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The packer keeps this gap at the page borders and between neighbours, and the XML reports it as
// the spacing. Without it, filtered sampling at a glyph's edge would pick up the glyph beside it.
constexpr int PADDING = 2; // transparent pixels around every glyph

// A baked character carries two sets of numbers: the offsets and advance lay out text, while x and
// y are its place on the page and stay zero until packing.
struct Glyph
{
    unsigned code = 0;
    FT_UInt index = 0;
    Image bitmap;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
};

struct Kerning
{
    unsigned first, second;
    int amount;
};

// The codes come out in ascending order, at most 95 + 96 + 96 + 9 = 296 of them, and both the page
// and the XML keep that order. Codes 127 to 159 are control characters and are left out.
std::vector<unsigned> Charset()
{
    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c)
        codes.push_back(c);
    for (unsigned c = 160; c < 256; ++c)
        codes.push_back(c);
    for (unsigned c = 0x400; c < 0x460; ++c) // Cyrillic, for names typed in Russian and Ukrainian
        codes.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu})
        codes.push_back(c);
    return codes;
}

bool Bake(FT_Library library, const std::string& data, const std::string& name, const std::string& file, int size)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "ERROR: fontbake: cannot open %s\n", file.c_str());
        return false;
    }
    // A width of 0 tells FreeType to use the height for both. The metrics it then gives are in
    // 1/64 pixel: the ascender is rounded down, and the line height is rounded up so that lines
    // don't come out too tight.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);

    std::vector<Glyph> glyphs;
    for (unsigned code : Charset())
    {
        // Index 0 means the font has no such character. It is skipped rather than baked as an
        // empty box, so a font without Cyrillic simply gives a shorter list.
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        // The slot belongs to the face and the next FT_Load_Glyph overwrites it, so the metrics
        // and pixels are copied into the Glyph before the loop goes on.
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.index = index;
        g.xoffset = slot->bitmap_left;
        // FreeType measures the bitmap's top upwards from the baseline, BMFont downwards from the
        // top of the line. With an ascender of 30 and a top of 22 the glyph starts 8 pixels down.
        g.yoffset = ascender - slot->bitmap_top;
        // Adding 32 before the shift rounds 1/64 pixels to the nearest whole one: 608 is 9.5
        // pixels and becomes 10. A space has an empty bitmap but is kept for this advance.
        g.xadvance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.bitmap = Image(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
        for (int y = 0; y < g.bitmap.height; ++y)
            for (int x = 0; x < g.bitmap.width; ++x)
            {
                uint8_t* p = g.bitmap.At(x, y);
                p[0] = p[1] = p[2] = 255;
                // Rows of the source are pitch bytes apart, which may be more than the width, so
                // the index must not use the width.
                p[3] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            }
        glyphs.push_back(std::move(g));
    }

    // Rows of glyphs in code order on the narrowest power-of-two square that holds them.
    int side = 64;
    for (;; side *= 2)
    {
        // Each try lays out the glyphs from the corner again and overwrites their x and y, so the
        // try that fits leaves a complete set of positions.
        int x = PADDING, y = PADDING, row = 0;
        bool fits = true;
        for (Glyph& g : glyphs)
        {
            // On a side of 64, glyphs 20 wide go to x = 2, 24 and then 46; the last would need 46
            // + 20 + 2 = 68, so it opens a new row below the tallest glyph of this one.
            if (x + g.bitmap.width + PADDING > side)
            {
                x = PADDING;
                y += row + PADDING;
                row = 0;
            }
            g.x = x;
            g.y = y;
            x += g.bitmap.width + PADDING;
            row = std::max(row, g.bitmap.height);
            if (y + row + PADDING > side)
            {
                fits = false;
                break;
            }
        }
        if (fits)
            break;
        // The limit is tested after the layout, so a page of 4096 is still tried before the font
        // is given up.
        if (side >= 4096)
        {
            std::fprintf(stderr, "ERROR: fontbake: %s does not fit a page\n", name.c_str());
            FT_Done_Face(face);
            return false;
        }
    }
    Image page(side, side);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.bitmap.height; ++y)
            std::copy(g.bitmap.At(0, y), g.bitmap.At(0, y) + g.bitmap.width * 4, page.At(g.x, g.y + y));

    std::vector<Kerning> kernings;
    // Each ordered pair is asked for, since "AV" and "VA" may differ; with 296 glyphs that is
    // 87616 lookups.
    if (FT_HAS_KERNING(face))
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs)
            {
                FT_Vector delta;
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &delta) == 0 && delta.x != 0)
                {
                    // The half is added away from zero because the division truncates towards it:
                    // -40 gives -72 / 64 = -1, while 20 gives 52 / 64 = 0 and the pair is dropped.
                    const int amount = static_cast<int>((delta.x + (delta.x < 0 ? -32 : 32)) / 64);
                    if (amount != 0)
                        kernings.push_back(Kerning{a.code, b.code, amount});
                }
            }

    const std::string texture = "fonts/" + name + ".png";
    // The texture goes first, so when it fails no new description is written that would point to
    // it.
    if (!WritePng(data + "/" + texture, page))
    {
        std::fprintf(stderr, "ERROR: fontbake: cannot write %s\n", texture.c_str());
        FT_Done_Face(face);
        return false;
    }
    std::ofstream xml(data + "/fonts/" + name + ".xml");
    xml << "<?xml version=\"1.0\"?>\n<font>\n";
    xml << "  <info face=\"" << face->family_name << "\" size=\"" << size << "\" bold=\""
        << ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0) << "\" italic=\"0\" charset=\"\" unicode=\"1\""
        << " stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"" << PADDING << "," << PADDING
        << "\"/>\n";
    xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << ascender << "\" scaleW=\"" << side
        << "\" scaleH=\"" << side << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << name << ".png\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const Glyph& g : glyphs)
        xml << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.bitmap.width
            << "\" height=\"" << g.bitmap.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
            << "\" xadvance=\"" << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    xml << "  </chars>\n";
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const Kerning& k : kernings)
        xml << "    <kerning first=\"" << k.first << "\" second=\"" << k.second << "\" amount=\"" << k.amount
            << "\"/>\n";
    xml << "  </kernings>\n</font>\n";
    // The face must live until here because family_name, written above, is memory it owns.
    FT_Done_Face(face);
    if (!xml.good())
    {
        std::fprintf(stderr, "ERROR: fontbake: cannot write the description of %s\n", name.c_str());
        return false;
    }
    std::printf("fontbake: %s, %zu glyphs, %zu kernings, %d x %d\n", name.c_str(), glyphs.size(), kernings.size(),
                side, side);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: fontbake <data folder> <name>=<font file>:<pixel size> ...\n");
        return 2;
    }
    const std::string data = argv[1];
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        std::fprintf(stderr, "ERROR: fontbake: FreeType does not start\n");
        return 1;
    }
    // An ofstream does not create folders, so they are prepared before the first file in them is
    // opened.
    MakeParentFolders(data + "/fonts/x");
    MakeParentFolders(data + "/xml/x");
    std::ofstream list(data + "/xml/fonts.xml");
    list << "<?xml version=\"1.0\"?>\n<fonts>\n";
    int failures = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string spec = argv[i];
        const size_t equals = spec.find('=');
        // The name ends at the first '=' and the size starts after the last ':', so a drive letter
        // survives: "title=C:/a.ttf:32" gives the file "C:/a.ttf" and the size 32.
        const size_t colon = spec.rfind(':');
        if (equals == std::string::npos || colon == std::string::npos || colon < equals)
        {
            std::fprintf(stderr, "ERROR: fontbake: bad font \"%s\"\n", spec.c_str());
            ++failures;
            continue;
        }
        const std::string name = spec.substr(0, equals);
        const std::string file = spec.substr(equals + 1, colon - equals - 1);
        const int size = std::atoi(spec.c_str() + colon + 1);
        // atoi gives 0 for text that is no number, which the range test refuses before Bake runs.
        // A failed font is counted and left out of the list, the others are still baked, and the
        // exit code becomes 1.
        if (size <= 0 || size > 256 || !Bake(library, data, name, file, size))
        {
            ++failures;
            continue;
        }
        list << "  <font name=\"" << name << "\" descPath=\"fonts/" << name << ".xml\" texturePath=\"fonts/" << name
             << ".png\"/>\n";
    }
    list << "</fonts>\n";
    FT_Done_FreeType(library);
    return failures == 0 && list.good() ? 0 : 1;
}
