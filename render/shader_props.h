#pragma once
// The display modes of a scene: one row per mode with the define lines that
// select the mode's code paths in the shared display shader sources, and
// the capability bits the mode offers.
#include <QtGlobal>

// Capability bits of a display mode.
enum : int {
  SHADER_CAP_EDGE = 2,        // edge detection
  SHADER_CAP_DETAIL = 4,      // fine-detail detection
  SHADER_CAP_EDGE_DETAIL = 8, // edges and fine detail together
  SHADER_CAP_BICUBIC = 16,    // bicubic upsampling
  SHADER_CAP_MEDIAN = 32,     // median downsampling
  SHADER_CAP_AREA = 64,       // area downsampling
  SHADER_CAP_VERTEX_DEFINES = 1024,  // the define lines go into the vertex source too
  SHADER_CAP_NOT_DX9 = 2048,         // not built in the DX9-legacy graphics mode
  SHADER_CAPS_FOCUS = 14,     // a focus-peaking shader has one of these
  SHADER_CAPS_RESAMPLE = 112, // a resampling shader has one of these
};

struct shader_mode_props_t {
  const char* name;            // display name
  const char* defines;         // define lines
  const char* vertexShader;    // resource of the vertex source
  const char* fragmentShader;  // resource of the fragment source
  int capabilities;
};

constexpr int shader_mode_count = 6;
extern const shader_mode_props_t shader_props[shader_mode_count];
