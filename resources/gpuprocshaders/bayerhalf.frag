// One output texel per 2 x 2 mosaic cell: the cell's samples are summed
// by colour. For display the greens are averaged (unless the mosaic has
// four colours), white-balanced and sent through the display chain; with
// OEUE_GENERATE each channel's raw level is looked up in the exposure-mark
// curve instead.
#ifdef LEGACY_GL
#define FRAGMENT_IN varying
#define FRAG_COLOR gl_FragColor
#define LOOKUP(s, p) texture2D(s, p)
#ifdef USE_SHADER4
#define FETCH(s, p) texture2DGrad(s, p, vec2(0.0), vec2(0.0))
#elif defined(USE_TEXTURE_LOD)
#define FETCH(s, p) texture2DGradARB(s, p, vec2(0.0), vec2(0.0))
#else
#define FETCH(s, p) texture2D(s, p)
#endif
#else
#define FRAGMENT_IN in
out vec4 fragColor;
#define FRAG_COLOR fragColor
#define LOOKUP(s, p) texture(s, p)
#if defined(USE_SHADER4) || defined(USE_TEXTURE_LOD)
#define FETCH(s, p) textureGrad(s, p, vec2(0.0), vec2(0.0))
#else
#define FETCH(s, p) texture(s, p)
#endif
#endif

FRAGMENT_IN vec2 texc;
FRAGMENT_IN vec2 r0c1;
FRAGMENT_IN vec2 r1c0;
FRAGMENT_IN vec2 r1c1;

uniform sampler2D texIN;      // raw levels, one per texel
uniform sampler2D tonecurve;  // 256 x 256 display or exposure-mark curve
uniform vec4 sourceSize;
uniform mat4 r0c0m;  // sample k of the cell to its colour's column
uniform vec4 WB;
uniform mat4 colormatrix;
uniform float EV;

// Curve entry v: column v mod 256 of row v / 256, linearly blended within
// the row only.
float grade(float v) {
  return LOOKUP(tonecurve, vec2(fract(v / 256.0) + 1.0 / 512.0, (floor(v / 256.0) + 0.5) / 256.0)).r;
}

vec4 displayChain(vec4 u) {
  if (EV > 0.99) u *= EV;
  u = min(u, vec4(65535.0));
  vec4 c = u * colormatrix;
  return vec4(grade(c.r), grade(c.g), grade(c.b), 1.0);
}

void main() {
  vec2 origin = (floor(texc * sourceSize.xy / 2.0) * 2.0 + 0.5) * sourceSize.zw;
  vec4 p = vec4(FETCH(texIN, origin).r, FETCH(texIN, origin + r0c1).r, FETCH(texIN, origin + r1c0).r,
                FETCH(texIN, origin + r1c1).r);
  vec4 u = p * r0c0m;
#ifdef OEUE_GENERATE
  FRAG_COLOR = vec4(grade(u.r), grade(u.g), grade(u.b), grade(u.a));
#else
#ifndef _4COLOR
  u.g = (u.g + u.a) * 0.5;
#endif
  FRAG_COLOR = displayChain(u * WB);
#endif
}
