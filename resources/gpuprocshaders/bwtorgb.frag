// Monochrome data: the level, times the exposure factor, looked up in the
// RGBA monochrome curve; with OEUE_GENERATE the raw level looked up in the
// exposure-mark curve fills all four channels.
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

uniform sampler2D texIN;      // one level per texel
uniform sampler2D tonecurve;  // 256 x 256 monochrome (RGBA) or exposure-mark curve
uniform float EV;

// Curve entry v: column v mod 256 of row v / 256, linearly blended within
// the row only.
vec4 curveEntry(float v) {
  return LOOKUP(tonecurve, vec2(fract(v / 256.0) + 1.0 / 512.0, (floor(v / 256.0) + 0.5) / 256.0));
}

void main() {
  float v = FETCH(texIN, texc).r;
#ifdef OEUE_GENERATE
  float m = curveEntry(v).r;
  FRAG_COLOR = vec4(m, m, m, m);
#else
  if (EV > 0.99) v *= EV;
  FRAG_COLOR = vec4(curveEntry(v).rgb, 1.0);
#endif
}
