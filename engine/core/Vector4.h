/*
 * Plain four-component arithmetic in which w is treated like the others: sums, scaling, equality
 * and the dot product include it. Nothing here divides by w, so a caller with a projected point
 * must do that before dropping w.
 */
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/core/Vector3.h"

namespace engine {

// Four floats: matrix rows and columns, homogeneous points.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // By the usual homogeneous convention w is 1 for a point and 0 for a direction, so a matrix's
    // translation moves only points.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    float& operator[](int index) { return At(*this, index); }
    float operator[](int index) const { return At(*this, index); }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    // Drops w.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    // w counts too: (1, 2, 3, 1) with (0, 1, 0, -2) gives 2 - 2 = 0.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

private:
    // Gives float& for a writable vector and const float& for a const one; an index outside 0..3
    // throws.
    template <class Self>
    static auto At(Self& self, int index) -> decltype((self.x)) {
        switch (index) {
            case 0: return self.x;
            case 1: return self.y;
            case 2: return self.z;
            case 3: return self.w;
            default: throw std::out_of_range("Vector4 index " + std::to_string(index) + " is not in 0..3");
        }
    }
};

constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
