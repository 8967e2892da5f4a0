// One frame of the scene as a list of what is drawn, in the order it is drawn: the camera, the
// light, and for each thing its geometry, its transform steps and its material. Built once a
// frame by describeFrame (describe_frame.h), with no GL in sight; a drawing path only carries
// it out. These types are all a path sees of the show.
#pragma once

#include <cstdint>

#include "scene/camera.h"
#include "scene/light.h"
#include "scene/streams.h"
#include "util/matrix.h"

// What is drawn: a mesh of the scene (the one a path was handed at its set-up), the room's
// fixed quads, or geometry made for the frame.
enum class Shape : uint8_t {
    floor,       // the chequered floor quad
    walls,       // the four tiled walls
    ceiling,     // the plain ceiling quad
    bath,        // the tub mesh of bath `variant`
    feet,        // its feet mesh
    tap,         // the tap mesh
    duck,        // the duck mesh
    stream,      // stream `variant` (0: the tap at -z), this frame's triangles
    waterSheet,  // the water surface of bath `variant`, from this frame's heights
};

// How it is shaded: unlit and textured or not (the room), or lit by the light (Phong).
enum class Shading : uint8_t { unlit, lit, litTextured };

enum class Texture : uint8_t { none, checker, tile, duck };

// One step of an object's transform, applied after the camera's and the steps before it, as
// a GL 1.x matrix stack applies glTranslatef, glRotatef and glScalef.
struct TransformStep {
    enum Kind : uint8_t { translate, rotate, scale } kind;
    Axis axis;      // rotate only
    float v[3];     // translate and scale: x, y, z; rotate: degrees in v[0]
};

struct Material {
    float colour[4];
    Shading shading;
    Texture texture;
    bool blended;      // source alpha over what is drawn
    bool depthWrites;  // false leaves the depth buffer as it was
};

constexpr int kMaxTransformSteps = 5;

struct DrawItem {
    Shape shape;
    int32_t variant;  // bath variant or stream, where the shape has one
    TransformStep steps[kMaxTransformSteps];
    int32_t stepCount;
    Material material;
    // The opaque scene before this item is complete: a path may start drawing it while it
    // prepares this one.
    bool opaqueDone;
    // Where the frame's own geometry is, for the shapes made for the frame.
    const StreamTriangle* triangles;      // stream: kStreamTriangles
    const float* heights;                 // waterSheet: kGridCells
    const uint8_t* collisionMap;          // waterSheet: kGridCells
};

// Room, three ducks, tub, feet, two streams and taps, water, with room to spare.
constexpr int kMaxDrawItems = 16;

struct DrawList {
    float clearColour[4];
    CameraSight camera;
    const SceneLight* light;
    DrawItem items[kMaxDrawItems];
    int32_t count;
};
