// Vertex stage of the half-size mosaic programs: the output texel's
// position and the steps to the other three samples of its 2 x 2 cell.
#ifdef LEGACY_GL
#define VERTEX_IN attribute
#define VERTEX_OUT varying
#else
#define VERTEX_IN in
#define VERTEX_OUT out
#endif

VERTEX_IN vec4 position;
VERTEX_IN vec4 texcoord;
VERTEX_OUT vec2 texc;
VERTEX_OUT vec2 r0c1;
VERTEX_OUT vec2 r1c0;
VERTEX_OUT vec2 r1c1;

uniform mat4 matrix;
uniform vec4 sourceSize;  // w, h, 1/w, 1/h of the input tile

void main() {
  gl_Position = matrix * position;
  texc = texcoord.xy;
  r0c1 = vec2(sourceSize.z, 0.0);
  r1c0 = vec2(0.0, sourceSize.w);
  r1c1 = sourceSize.zw;
}
