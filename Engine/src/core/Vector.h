#pragma once

namespace TVZ
{
// Three floats: positions, sizes, scales and directions in design coordinates.
struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    // Builds (x, y, 0).
    constexpr Vector(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Square root of x² + y² + z².
    float GetLength() const;
    // Divides by the length; a zero vector stays unchanged.
    void Normalize();
    // x·x' + y·y' + z·z'.
    float DotProduct(const Vector& other) const;

    // Component-wise arithmetic.
    Vector operator+(const Vector& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector operator-(const Vector& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector operator*(const Vector& other) const { return {x * other.x, y * other.y, z * other.z}; }
    Vector operator/(const Vector& other) const { return {x / other.x, y / other.y, z / other.z}; }
    Vector& operator+=(const Vector& other) { return *this = *this + other; }
    Vector& operator-=(const Vector& other) { return *this = *this - other; }
    bool operator==(const Vector& other) const = default;

    // Each component times the factor.
    Vector Scale(float factor) const { return {x * factor, y * factor, z * factor}; }
    // Each component divided by the divisor (a zero divisor is not guarded).
    Vector Divide(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    // Copies x, y and z.
    void Copy(const Vector& other) { *this = other; }
};
} // namespace TVZ
