/*
 * Builds 4x4 transforms and does the arithmetic on them, with a translation held in m[12] to
 * m[14]. The factories start from a zero or identity matrix and fill in the entries that differ;
 * WorldToView chains them, inverting a TRS pose and multiplying a z flip onto its left. inverse
 * and determinant share one cofactor expansion, and row and column access goes through the bounds
 * check in Index.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

// Column-major offset: (1, 3), the y translation, gives 3 * 4 + 1 = 13. Both indices are checked
// because a bad pair can still land inside the array: (4, 0) would give 4, which is element (0,
// 1).
int Matrix4x4::Index(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) {
        throw std::out_of_range("Matrix4x4 element (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") is outside 0..3");
    }
    return column * 4 + row;
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = identity();
    r.m[12] = offset.x;
    r.m[13] = offset.y;
    r.m[14] = offset.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r;
    r.m[0] = scale.x;
    r.m[5] = scale.y;
    r.m[10] = scale.z;
    // r starts all zero, so this corner must be set for a point's w of 1 to come through
    // unchanged.
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The products below form a pure rotation only for a unit quaternion, so callers may pass one
    // of another length.
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // For a quarter turn about y, yy and wy are both 0.5, so with unit scale m[0] and m[10] are 0,
    // m[2] is -1 and m[8] is 1: +z goes to +x.
    Matrix4x4 r;
    // Columns are the rotated axes, each scaled.
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical field of view; 90 degrees gives 1.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = nearPlane - farPlane;
    Matrix4x4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // With near 1 and far 3, depth is -2, m[10] is -2 and m[14] is -3. A point at z = -1 gets clip
    // z -1 and w 1, hence -1; at z = -3 it gets 3 and 3, hence 1. The planes must differ, since
    // depth is a divisor.
    r.m[10] = (farPlane + nearPlane) / depth;
    // Puts -z into w, so the later divide shrinks x and y with distance; m[15] stays 0 to add
    // nothing to it.
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * farPlane * nearPlane / depth;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 r = identity();
    // Each range is scaled to length 2, then centred on 0. For left 0 and right 800, m[0] is
    // 0.0025 and m[12] is -1, so x = 800 maps to 1. Opposite bounds must differ.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::WorldToView(const Vector3& eye, const Quaternion& rotation) {
    // The inverse pose acts first and brings the world into the camera's frame; the flip acts
    // last, so it negates the camera's z, not the world's.
    return Scale({1.0f, 1.0f, -1.0f}) * TRS(eye, rotation, Vector3::one()).inverse();
}

namespace {

// Adjugate and determinant by cofactor expansion; the same formulas serve row- and column-major
// storage because inverting commutes with transposing.
struct Cofactors {
    float c[16];
    float determinant;
};

Cofactors ComputeCofactors(const float* a) {
    Cofactors r{};
    float* inv = r.c;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Reuses four of the cofactors above, so they must be filled in first.
    r.determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    return r;
}

}  // namespace

float Matrix4x4::determinant() const { return ComputeCofactors(m).determinant; }

Matrix4x4 Matrix4x4::inverse() const {
    const Cofactors cofactors = ComputeCofactors(m);
    Matrix4x4 r;
    // The exact compare lets small scales through: a uniform scale of 0.01 has a determinant of
    // only 0.000001 and still inverts.
    if (cofactors.determinant == 0.0f) return r;
    const float scale = 1.0f / cofactors.determinant;
    for (int i = 0; i < 16; ++i) r.m[i] = cofactors.c[i] * scale;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) r.m[row * 4 + column] = m[column * 4 + row];
    }
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// No tolerance: results of different arithmetic may differ in the last bit, and a matrix holding
// NaN does not equal itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    // Under a Perspective matrix w is 0 for points in the camera's own plane, where the divide has
    // no finite result.
    if (h.w == 0.0f) return h.xyz();
    return h.xyz() / h.w;
}

Vector4 Matrix4x4::GetColumn(int column) const {
    return {m[Index(0, column)], m[Index(1, column)], m[Index(2, column)], m[Index(3, column)]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {m[Index(row, 0)], m[Index(row, 1)], m[Index(row, 2)], m[Index(row, 3)]};
}

void Matrix4x4::SetColumn(int column, const Vector4& v) {
    // A bad column throws on the first pass, before any element is written.
    for (int row = 0; row < 4; ++row) m[Index(row, column)] = v[row];
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    for (int column = 0; column < 4; ++column) m[Index(row, column)] = v[column];
}

}  // namespace engine
