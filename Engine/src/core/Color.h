#pragma once

#include <cstdint>
#include <string>

namespace TVZ
{
// Four byte channels stored blue, green, red, alpha; read as one value 0xAARRGGBB.
// Every setter keeps the low byte of what it is given.
class Color
{
public:
    // Opaque white, 0xFFFFFFFF.
    Color() = default;
    Color(unsigned a, unsigned r, unsigned g, unsigned b) { SetColor(a, r, g, b); }

    // The colour of a packed value 0xAARRGGBB.
    static Color FromPacked(uint32_t packed);

    void SetColor(unsigned a, unsigned r, unsigned g, unsigned b);
    void SetA(unsigned a) { m_A = static_cast<uint8_t>(a); }
    void SetR(unsigned r) { m_R = static_cast<uint8_t>(r); }
    void SetG(unsigned g) { m_G = static_cast<uint8_t>(g); }
    void SetB(unsigned b) { m_B = static_cast<uint8_t>(b); }
    unsigned GetA() const { return m_A; }
    unsigned GetR() const { return m_R; }
    unsigned GetG() const { return m_G; }
    unsigned GetB() const { return m_B; }

    // The whole colour as 0xAARRGGBB.
    uint32_t GetPackedColor() const;

    bool operator==(const Color& other) const { return GetPackedColor() == other.GetPackedColor(); }

private:
    uint8_t m_B = 0xFF;
    uint8_t m_G = 0xFF;
    uint8_t m_R = 0xFF;
    uint8_t m_A = 0xFF;
};

// Fills the colour from "#AARRGGBB" or four decimal numbers "a r g b"; any other text
// leaves it unchanged and prints "Error: color must contain 4 elements! - <text>".
void ParseColor(Color& color, const std::string& text);

// Eight hexadecimal digits AARRGGBB; a missing or unreadable pair keeps 255.
Color ParseHexColor(const std::string& text);
} // namespace TVZ
