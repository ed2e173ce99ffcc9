// camera.h: the orbit camera that gives Device3D its view transform: an eye
// on a sphere around the world origin, looking at the origin.
#pragma once

#include "draw/device3d.h"

struct OrbitCameraRecord {
    float Elevation = 45.0f; // degrees above the horizontal, in (-180, 180]
    float Azimuth = 270.0f;  // degrees around the vertical axis, in [0, 360)
    float Distance = 100.0f;
    int UpSign = 1;   // +1 or -1: the up vector along the world y axis
    D3DMATRIX View{}; // the last view transform handed to the device
};

// The one camera.
extern OrbitCameraRecord OrbitCamera;

// Normalises the angles, stores them, computes the eye and the view matrix
// and sets Device3D's view transform. A look-at that fails (distance 0)
// keeps the previous view matrix, which is set again.
void SetOrbitCamera(float elevation, float azimuth, float distance);

// SetOrbitCamera(45, 270, 100). Called by SetupDisplay as its last step.
void ResetOrbitCamera();

// The left-handed look-at of Direct3D (row vectors). False when the eye sits
// on the target or no up direction can be found.
bool LookAtMatrix(const float eye[3], const float target[3], const float up[3], D3DMATRIX* out);
