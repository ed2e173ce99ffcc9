// camera.cpp: the orbit camera.
#include "display/camera.h"

#include <cmath>
#include <cstdlib>

#include "display/display.h"

// Turns an elevation, an azimuth and a distance into a view matrix that looks at the world origin.
// SetOrbitCamera wraps the angles, records them in OrbitCamera, places the eye and lets
// LookAtMatrix build the axes. The matrix stays in OrbitCamera.View and goes to Device3D when
// there is one.
OrbitCameraRecord OrbitCamera;

namespace {

constexpr float DegreesToRadians = 0.017453292f;

float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Length(const float a[3]) {
    return std::sqrt(Dot(a, a));
}

// up - (up . view) view: up without its component along view.
void Perpendicular(const float up[3], const float view[3], float out[3]) {
    // view must have length 1, or part of it would remain in the result.
    float d = Dot(up, view);
    for (int i = 0; i < 3; ++i)
        out[i] = up[i] - d * view[i];
}

} // namespace

bool LookAtMatrix(const float eye[3], const float target[3], const float up[3], D3DMATRIX* out) {
    float view[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float len = Length(view);
    if (len < 1e-6f) return false;
    for (float& v : view)
        v /= len;
    float u[3];
    Perpendicular(up, view, u);
    len = Length(u);
    if (len < 1e-6f) {
        // An up vector parallel to the view leaves nothing to normalise, so the y axis is tried,
        // then the z axis.
        const float y[3] = {0, 1, 0};
        Perpendicular(y, view, u);
        len = Length(u);
        if (len < 1e-6f) {
            const float z[3] = {0, 0, 1};
            Perpendicular(z, view, u);
            len = Length(u);
            if (len < 1e-6f) return false;
        }
    }
    for (float& v : u)
        v /= len;
    // The cross product of u and view: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). Both are
    // perpendicular unit vectors, so the result needs no normalising.
    float right[3] = {u[1] * view[2] - u[2] * view[1], u[2] * view[0] - u[0] * view[2],
                      u[0] * view[1] - u[1] * view[0]};
    D3DMATRIX m{};
    m.m[0][0] = right[0];
    m.m[1][0] = right[1];
    m.m[2][0] = right[2];
    m.m[0][1] = u[0];
    m.m[1][1] = u[1];
    m.m[2][1] = u[2];
    m.m[0][2] = view[0];
    m.m[1][2] = view[1];
    m.m[2][2] = view[2];
    m.m[3][0] = -Dot(eye, right);
    m.m[3][1] = -Dot(eye, u);
    m.m[3][2] = -Dot(eye, view);
    m.m[3][3] = 1.0f;
    *out = m;
    return true;
}

void SetOrbitCamera(float elevation, float azimuth, float distance) {
    // 190 becomes -170 and -180 becomes 180.
    while (elevation > 180.0f)
        elevation -= 360.0f;
    while (elevation <= -180.0f)
        elevation += 360.0f;
    while (azimuth >= 360.0f)
        azimuth -= 360.0f;
    while (azimuth < 0.0f)
        azimuth += 360.0f;
    OrbitCamera.Elevation = elevation;
    OrbitCamera.Azimuth = azimuth;
    OrbitCamera.Distance = distance;

    // Truncation makes 90.7 count as 90, and so as overhead.
    int e = std::abs(static_cast<int>(elevation));
    float el = elevation * DegreesToRadians, az = azimuth * DegreesToRadians;
    // Straight overhead the cosine would put the eye on the up axis; a small
    // horizontal factor keeps the look-at from degenerating.
    float h = e == 90 ? 0.001f : std::cos(el);
    OrbitCamera.UpSign = e <= 90 ? 1 : -1;
    // Elevation 45, azimuth 270 and distance 100 put the eye near (0, 70.7, -70.7).
    float eye[3] = {h * distance * std::cos(az), distance * std::sin(el),
                    h * distance * std::sin(az)};
    const float target[3] = {0, 0, 0};
    const float up[3] = {0, static_cast<float>(OrbitCamera.UpSign), 0};
    D3DMATRIX view;
    if (LookAtMatrix(eye, target, up, &view)) OrbitCamera.View = view;
    if (Device3D) Device3DSetTransform(Device3D, D3DTRANSFORMSTATE_VIEW, OrbitCamera.View);
}

void ResetOrbitCamera() {
    SetOrbitCamera(45.0f, 270.0f, 100.0f);
}
