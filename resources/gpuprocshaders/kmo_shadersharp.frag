// The on-screen sharpener's last pass: the image pushed away from its blur,
// image x (1 + intensity) - blurred x intensity. The 8-bit frame buffer
// clamps the result.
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

uniform sampler2D texIN;     // the image
uniform sampler2D texture2;  // its blur
uniform float intensity;

void main() {
  vec3 image = FETCH(texIN, texc.xy).rgb;
  vec3 blurred = FETCH(texture2, texc.xy).rgb;
  FRAG_COLOR = vec4(image * (1.0 + intensity) - blurred * intensity, 1.0);
}
