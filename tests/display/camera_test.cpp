// The orbit camera: angle normalisation, the overhead case, the up sign, the
// default view and a failing look-at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "display/camera.h"
#include "display/display.h"

namespace {

// The eye of a view matrix: the rows of its rotation are right, up and view,
// and the translation row is -(eye . each).
void EyeOf(const D3DMATRIX& m, float eye[3]) {
    for (int i = 0; i < 3; ++i)
        eye[i] = -(m.m[3][0] * m.m[i][0] + m.m[3][1] * m.m[i][1] + m.m[3][2] * m.m[i][2]);
}

} // namespace

TEST(OrbitCamera, AnglesAreNormalised) {
    struct Case {
        float elevation, azimuth;
        float expectElevation, expectAzimuth;
        int up;
    } cases[] = {
        {180, 0, 180, 0, -1},  {-180, 0, 180, 0, -1},    {540, 0, 180, 0, -1},
        {45, 360, 45, 0, 1},   {45, -90, 45, 270, 1},    {100, 720, 100, 0, -1},
        {-90, 10, -90, 10, 1}, {-100, 10, -100, 10, -1}, {190, 0, -170, 0, -1},
        {90, 0, 90, 0, 1},     {90.5f, 0, 90.5f, 0, 1},
    };
    for (const Case& c : cases) {
        SetOrbitCamera(c.elevation, c.azimuth, 50);
        EXPECT_FLOAT_EQ(OrbitCamera.Elevation, c.expectElevation) << c.elevation;
        EXPECT_FLOAT_EQ(OrbitCamera.Azimuth, c.expectAzimuth) << c.azimuth;
        EXPECT_EQ(OrbitCamera.UpSign, c.up) << c.elevation;
    }
}

TEST(OrbitCamera, DefaultLooksAtTheOriginFromAbove) {
    ResetOrbitCamera();
    EXPECT_FLOAT_EQ(OrbitCamera.Elevation, 45);
    EXPECT_FLOAT_EQ(OrbitCamera.Azimuth, 270);
    EXPECT_FLOAT_EQ(OrbitCamera.Distance, 100);
    const D3DMATRIX& m = OrbitCamera.View;
    float eye[3];
    EyeOf(m, eye);
    EXPECT_NEAR(eye[0], 0, 1e-3);
    EXPECT_NEAR(eye[1], 70.71, 1e-2);
    EXPECT_NEAR(eye[2], -70.71, 1e-2);
    // View direction towards the origin, up tilted back, right along x.
    EXPECT_NEAR(m.m[0][2], 0, 1e-5);
    EXPECT_NEAR(m.m[1][2], -0.70711, 1e-4);
    EXPECT_NEAR(m.m[2][2], 0.70711, 1e-4);
    EXPECT_NEAR(m.m[1][1], 0.70711, 1e-4);
    EXPECT_NEAR(m.m[2][1], 0.70711, 1e-4);
    EXPECT_NEAR(m.m[0][0], 1, 1e-4);
    EXPECT_NEAR(m.m[3][2], 100, 1e-3);
    EXPECT_FLOAT_EQ(m.m[3][3], 1);
}

TEST(OrbitCamera, OverheadUsesASmallHorizontalFactor) {
    for (float e : {90.0f, 90.5f, -90.0f}) {
        SetOrbitCamera(e, 0, 100);
        float eye[3];
        EyeOf(OrbitCamera.View, eye);
        // 0.001 x distance x cos 0, where cos 90.5 would give -0.87.
        EXPECT_NEAR(eye[0], 0.1, 1e-2) << e;
        EXPECT_NEAR(std::fabs(eye[1]), 100, 1e-2) << e;
        EXPECT_TRUE(std::isfinite(OrbitCamera.View.m[0][0]));
    }
}

TEST(OrbitCamera, PastTheTopTheUpVectorTurns) {
    SetOrbitCamera(100, 0, 100);
    EXPECT_EQ(OrbitCamera.UpSign, -1);
    // The camera's up vector has a negative world y.
    EXPECT_LT(OrbitCamera.View.m[1][1], 0);
}

TEST(OrbitCamera, ZeroDistanceKeepsThePreviousView) {
    SetOrbitCamera(30, 60, 10);
    D3DMATRIX before = OrbitCamera.View;
    SetOrbitCamera(10, 20, 0);
    EXPECT_EQ(std::memcmp(&before, &OrbitCamera.View, sizeof before), 0);
    EXPECT_FLOAT_EQ(OrbitCamera.Distance, 0);
}

TEST(OrbitCamera, LookAtFallsBackForAnUpAlongTheView) {
    const float eye[3] = {0, 10, 0}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    D3DMATRIX m;
    // Up along the view: the world y is tried, then z, which works.
    ASSERT_TRUE(LookAtMatrix(eye, target, up, &m));
    EXPECT_NEAR(m.m[2][1], 1, 1e-5);
    EXPECT_FALSE(LookAtMatrix(eye, eye, up, &m));
}
