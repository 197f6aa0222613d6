// Text forms of the math types, for logs and test failure messages.
#include <ostream>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// Numbers follow the stream's own format. By default that is six significant digits, so two
// vectors that differ slightly can print the same.
std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << '(' << v.x << ", " << v.y << ')'; }

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

// The scalar part w comes last.
std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(x " << r.x << ", y " << r.y << ", width " << r.width << ", height " << r.height << ')';
}

// Components print as stored floats, not as 0 to 255: opaque red is "RGBA(1, 0, 0, 1)".
std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

// Prints one text line per row, in one pair of brackets; the identity starts "[1 0 0 0" and ends "
// 0 0 0 1]".
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        // The space stands under the bracket, so later rows line up with the first.
        out << (row == 0 ? "[" : " ");
        for (int column = 0; column < 4; ++column) out << (column ? " " : "") << matrix(row, column);
        // The last row ends with the bracket and no newline, which leaves the line break to the
        // caller.
        out << (row == 3 ? "]" : "\n");
    }
    return out;
}

}  // namespace engine
