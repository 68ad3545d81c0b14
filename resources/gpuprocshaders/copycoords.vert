// Vertex stage of the per-texel raw programs: places the unit quad over the
// output tile and hands its texture coordinate on.
#ifdef LEGACY_GL
#define VERTEX_IN attribute
#define VERTEX_OUT varying
#else
#define VERTEX_IN in
#define VERTEX_OUT out
#endif

VERTEX_IN vec4 position;
VERTEX_IN vec2 texcoord;
VERTEX_OUT vec2 texc;

uniform mat4 matrix;

void main() {
  gl_Position = matrix * position;
  texc = texcoord;
}
