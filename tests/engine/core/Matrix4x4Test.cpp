/*
 * Checks Matrix4x4 against results obtained another way: products with inverses, a separate point
 * calculation, and projection and view points whose images are known. Pose holds one transform and
 * offers it both as a matrix and as a direct calculation on a point, so the two paths can be
 * compared. The poses kParent and kChild serve the inversion and nesting tests. Storage order, row
 * and column access and range errors come last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathExpect.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        // Elements are counted down the columns, so a reported element 12 is row 0 of column 3,
        // the x translation.
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance) {
            return testing::AssertionFailure() << "element " << i << " differs:\n"
                                               << actual << "\nexpected\n"
                                               << expected;
        }
    }
    return testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Matrix4x4 matrix() const { return Matrix4x4::TRS(position, rotation, scale); }
    // What a transform does to a local point: scale, rotate, move.
    Vector3 Apply(const Vector3& p) const { return position + rotation * Vector3::Scale(scale, p); }
};

// The parent's scale is the same on each axis, the child's is not. A uniform scale gives the same
// result before or after a rotation, so it is the child that reveals a wrong order.
const Pose kParent{{1, 2, 3}, Quaternion::Euler(10, 70, -20), {2, 2, 2}};
const Pose kChild{{-4, 0.5f, 2}, Quaternion::Euler(-35, 15, 80), {1, 3, 0.5f}};

}  // namespace

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const Pose& pose : {kParent, kChild}) {
        const Matrix4x4 m = pose.matrix();
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity()));
        // Rotation and translation leave the determinant alone, so it is the product of the
        // scales: 8 for kParent and 1.5 for kChild.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
    // A projection's bottom row is not 0, 0, 0, 1, so a shortcut that inverts just rotation, scale
    // and translation would fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(NearMatrix(projection * projection.inverse(), Matrix4x4::identity()));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // Zero scale in y flattens space, which cannot be undone; the zero matrix is returned in place
    // of a division by a zero determinant.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TransformsPointsLikeNestedTransforms) {
    const Vector3 local(0.5f, -1, 2);
    EXPECT_TRUE(Near(kChild.matrix().MultiplyPoint3x4(local), kChild.Apply(local), 1e-4f));
    EXPECT_TRUE(Near(kChild.matrix().MultiplyPoint(local), kChild.Apply(local), 1e-4f));

    // The child stands on the right because the matrix nearest the point acts first.
    const Matrix4x4 world = kParent.matrix() * kChild.matrix();
    const Vector3 expected = kParent.Apply(kChild.Apply(local));
    EXPECT_TRUE(Near(world.MultiplyPoint3x4(local), expected, 1e-4f));
    EXPECT_TRUE(Near(world.inverse().MultiplyPoint3x4(expected), local, 1e-4f));

    const Vector3 direction(0, 0, 1);
    // A direction ignores the parent's position but takes its rotation and its scale of 2.
    EXPECT_TRUE(Near(kParent.matrix().MultiplyVector(direction), kParent.rotation * (direction * 2.0f), 1e-4f));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarPlanesToMinusOneAndOne) {
    const float nearPlane = 0.3f, farPlane = 50.0f, fov = 60.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // The camera looks down minus z, so visible points have negative z. MultiplyPoint is used
    // because it divides by w, which a projection needs.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -farPlane}).z, 1.0f, 1e-4f);
    // Depth is not linear: 10 units away already maps to about 0.95, so this checks just that it
    // lies between the planes.
    EXPECT_GT(p.MultiplyPoint({0, 0, -10}).z, -1.0f);
    EXPECT_LT(p.MultiplyPoint({0, 0, -10}).z, 1.0f);

    // The top edge of the field of view and the side edge scaled by the aspect reach the frustum's sides.
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * 10.0f;
    EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, -10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect, 0, -10}).x, 1.0f, 1e-5f);
}

TEST(Matrix4x4, WorldToViewPutsWhatTheCameraFacesDownMinusZ) {
    const Vector3 eye(5, 1, -2);
    const Quaternion rotation = Quaternion::Euler(20, 135, 0);
    const Matrix4x4 view = Matrix4x4::WorldToView(eye, rotation);
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye), Vector3::zero(), 1e-4f));
    // Seven units ahead land at z = -7 while right and up keep their signs, so the view matrix
    // mirrors z as well as undoing the camera's pose.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + rotation * Vector3::forward() * 7.0f), {0, 0, -7}, 1e-4f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + rotation * Vector3::right()), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + rotation * Vector3::up()), {0, 1, 0}, 1e-4f));
}

TEST(Matrix4x4, StoresColumnMajorWithRowColumnAccess) {
    const Matrix4x4 m = Matrix4x4::TRS({7, 8, 9}, Quaternion::identity(), {1, 2, 3});
    // Column 3 starts at 3 * 4 = 12, so this is the same element as m(0, 3).
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m(1, 1), 2.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    // Row 2 holds the z scale, 3, and the z translation, 9.
    EXPECT_EQ(m.GetRow(2), Vector4(0, 0, 3, 9));
    EXPECT_EQ(m.transpose().GetColumn(2), m.GetRow(2));
    EXPECT_EQ(m.GetPosition(), Vector3(7, 8, 9));

    Matrix4x4 edited = m;
    edited.SetRow(3, {1, 2, 3, 4});
    EXPECT_EQ(edited(3, 2), 3.0f);
    // Valid indices run from 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
}
