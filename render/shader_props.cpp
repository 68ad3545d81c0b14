#include "render/shader_props.h"

namespace {
constexpr const char* vertexSource = ":/gpuprocshaders/kmo_vshader.vert";
constexpr const char* fragmentSource = ":/gpuprocshaders/kmo_shader1.frag";
}  // namespace

const shader_mode_props_t shader_props[shader_mode_count] = {
    {"Basic mode (Image and Over/Underexposure display)", "", vertexSource, fragmentSource, 0},
    {"Basic mode + Edge detection", "#define USE_FOCUSPEAK\r\n#define USE_EDGE_ONLY", vertexSource, fragmentSource,
     2},
    {"Basic mode + Fine detail detection", "#define USE_FOCUSPEAK\r\n#define USE_DETAIL_ONLY", vertexSource,
     fragmentSource, 4},
    {"Basic mode + Focus Peaking", "#define USE_FOCUSPEAK\r\n", vertexSource, fragmentSource, 14},
    {"Focus Peaking + Some GPU processing", "#define USE_FOCUSPEAK\r\n#define USE_RESAMPLE", vertexSource,
     fragmentSource, 62},
    {"Focus Peaking + Some GPU processing + AREA resize",
     "#define USE_FOCUSPEAK\r\n#define USE_RESAMPLE\r\n#define USE_AREA_RESAMPLE", vertexSource, fragmentSource,
     3198},
};
