#pragma once

#include <iosfwd>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// 4x4 float matrix, column-major (m[column * 4 + row], the layout OpenGL takes), acting on column
// vectors: M * p. A product A * B applies B first.
struct Matrix4x4 {
    float m[16] = {};

    // Element at (row, column), both 0..3; other indices throw std::out_of_range.
    float& operator()(int row, int column) { return m[Index(row, column)]; }
    float operator()(int row, int column) const { return m[Index(row, column)]; }

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // OpenGL projection. View space is right-handed and looks down -z: a point at depth -near
    // maps to clip z -1, at -far to +1 (after the divide by w).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view space for a camera at eye turned by rotation. The camera looks along its +z in
    // the world; view space flips z so that it looks down -z as Perspective expects.
    static Matrix4x4 WorldToView(const Vector3& eye, const Quaternion& rotation);

    float determinant() const;
    // General inverse; a singular matrix (determinant 0) gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full transform with the divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform; ignores the bottom row. Faster than MultiplyPoint for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Upper 3x3 only: directions, no translation.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    Vector4 GetColumn(int column) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int column, const Vector4& v);
    void SetRow(int row, const Vector4& v);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

private:
    static int Index(int row, int column);
};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
