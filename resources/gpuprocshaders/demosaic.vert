// Vertex stage of the full-size demosaicing: the texel's position and its
// mosaic position (offset by the phase of the red site), and the columns
// and rows one and two texels away on either side.
#ifdef LEGACY_GL
#define VERTEX_IN attribute
#define VERTEX_OUT varying
#else
#define VERTEX_IN in
#define VERTEX_OUT out
#endif

VERTEX_IN vec4 position;
VERTEX_IN vec4 texcoord;
VERTEX_OUT vec4 center;
VERTEX_OUT vec4 xCoord;
VERTEX_OUT vec4 yCoord;

uniform mat4 matrix;
uniform vec4 sourceSize;  // w, h, 1/w, 1/h of the input tile
uniform vec2 firstRed;    // column and row of the red site in the first cell

void main() {
  gl_Position = matrix * position;
  center = vec4(texcoord.xy, texcoord.xy * sourceSize.xy + firstRed);
  xCoord = center.x + vec4(-2.0, -1.0, 1.0, 2.0) * sourceSize.z;
  yCoord = center.y + vec4(-2.0, -1.0, 1.0, 2.0) * sourceSize.w;
}
