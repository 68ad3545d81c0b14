// One output texel per input texel of four colour values: white-balanced
// and sent through the display chain, or with OEUE_GENERATE each raw level
// looked up in the exposure-mark curve.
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

uniform sampler2D texIN;      // four colour levels per texel
uniform sampler2D tonecurve;  // 256 x 256 display or exposure-mark curve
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
  vec4 u = FETCH(texIN, texc);
#ifdef OEUE_GENERATE
  FRAG_COLOR = vec4(grade(u.r), grade(u.g), grade(u.b), grade(u.a));
#else
  FRAG_COLOR = displayChain(u * WB);
#endif
}
