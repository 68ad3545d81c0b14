// One pass of the on-screen sharpener's separable Gaussian blur. Each fetch
// reads between two neighbouring taps, so linear filtering merges them with
// the right proportions: weights[k] covers a pair of taps at offsets[k]
// texels on each side. Reads never go past maxtc, the last used texel of the
// buffer; the lower edge is clamped by the sampler.
#ifdef LEGACY_GL
#define FRAGMENT_IN varying
#define FRAG_COLOR gl_FragColor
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
#if defined(USE_SHADER4) || defined(USE_TEXTURE_LOD)
#define FETCH(s, p) textureGrad(s, p, vec2(0.0), vec2(0.0))
#else
#define FETCH(s, p) texture(s, p)
#endif
#endif

FRAGMENT_IN vec4 texc;

uniform sampler2D texIN;
uniform vec2 textureSize;
uniform vec2 maxtc;
uniform vec2 offsets[BLUR_RADIUS];
uniform float weights[BLUR_RADIUS];

void main() {
  vec2 t = texc.xy;
  vec3 sum = FETCH(texIN, t).rgb * weights[0];
  for (int k = 1; k < BLUR_RADIUS; ++k) {
    vec2 d = offsets[k] / textureSize;
    sum += weights[k] * (FETCH(texIN, min(maxtc, t + d)).rgb + FETCH(texIN, min(maxtc, t - d)).rgb);
  }
  FRAG_COLOR = vec4(sum, 1.0);
}
