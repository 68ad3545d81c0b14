/*
 * Fills the mode table with constant data; every row names the same vertex and fragment sources,
 * so modes differ only in name, define lines and capability bits.
 */
#include "render/shader_props.h"

namespace {
constexpr const char* kVertexShaderFile = ":/gpuprocshaders/kmo_vshader.vert";
constexpr const char* kFragmentShaderFile = ":/gpuprocshaders/kmo_shader1.frag";
}  // namespace

// The last number is a sum of SHADER_CAP bits: 62 is 2+4+8+16+32, and 3198 adds 64, 1024 and 2048
// to that.
const shader_mode_props_t shader_props[shader_mode_count] = {
    {"Basic mode (Image and Over/Underexposure display)", "", kVertexShaderFile, kFragmentShaderFile, 0},
    {"Basic mode + Edge detection", "#define USE_FOCUSPEAK\r\n#define USE_EDGE_ONLY", kVertexShaderFile, kFragmentShaderFile,
     2},
    {"Basic mode + Fine detail detection", "#define USE_FOCUSPEAK\r\n#define USE_DETAIL_ONLY", kVertexShaderFile,
     kFragmentShaderFile, 4},
    {"Basic mode + Focus Peaking", "#define USE_FOCUSPEAK\r\n", kVertexShaderFile, kFragmentShaderFile, 14},
    {"Focus Peaking + Some GPU processing", "#define USE_FOCUSPEAK\r\n#define USE_RESAMPLE", kVertexShaderFile,
     kFragmentShaderFile, 62},
    {"Focus Peaking + Some GPU processing + AREA resize",
     "#define USE_FOCUSPEAK\r\n#define USE_RESAMPLE\r\n#define USE_AREA_RESAMPLE", kVertexShaderFile, kFragmentShaderFile,
     3198},
};
