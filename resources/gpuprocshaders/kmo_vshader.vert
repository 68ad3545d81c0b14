// Display vertex shader: places an image tile's quad and hands its texture
// coordinate (and, for area downsampling, its image position) to the
// fragment shader.
#ifdef LEGACY_GL
#define VERTEX_IN attribute
#define VERTEX_OUT varying
#else
#define VERTEX_IN in
#define VERTEX_OUT out
#endif

VERTEX_IN vec4 vertex;
VERTEX_IN vec4 texCoord;
VERTEX_OUT vec4 texc;
#ifdef USE_AREA_RESAMPLE
VERTEX_OUT vec2 imagePos;
#endif

uniform mat4 matrix;

void main() {
  gl_Position = matrix * vertex;
  texc = texCoord;
#ifdef USE_AREA_RESAMPLE
  imagePos = vertex.xy;
#endif
}
