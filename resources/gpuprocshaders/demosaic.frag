// Full-size demosaicing of a three-colour 2 x 2 mosaic by gradient-corrected
// linear interpolation over 13 samples: each missing colour is the
// bilinear estimate corrected by the local gradient of the colour that was
// sampled. Samples are white-balanced by their site before filtering; the
// result goes through the display chain (exposure factor, clamp, colour
// matrix, display curve).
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

FRAGMENT_IN vec4 center;  // xy: texture position; zw: mosaic position
FRAGMENT_IN vec4 xCoord;  // columns at -2, -1, +1, +2 texels
FRAGMENT_IN vec4 yCoord;  // rows at -2, -1, +1, +2 texels

uniform sampler2D texIN;      // raw levels, one per texel
uniform sampler2D tonecurve;  // 256 x 256 display curve
uniform vec4 sourceSize;
uniform vec2 firstRed;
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

// The sample at texture position p times the multiplier of its site.
float fetch(float x, float y) {
  vec2 p = vec2(x, y);
  vec2 b = mod(p * sourceSize.xy + firstRed, 2.0);
  float m = (b.x < 1.0 && b.y < 1.0) ? WB.r : ((b.x >= 1.0 && b.y >= 1.0) ? WB.b : WB.g);
  return FETCH(texIN, p).r * m;
}

void main() {
  float C = fetch(center.x, center.y);
  const vec4 kC = vec4(4.0, 6.0, 5.0, 5.0) / 8.0;
  vec2 alternate = mod(center.zw, 2.0);

  // The four diagonal neighbours, summed.
  float D = fetch(xCoord[1], yCoord[1]) + fetch(xCoord[1], yCoord[2]) + fetch(xCoord[2], yCoord[1]) +
            fetch(xCoord[2], yCoord[2]);

  // Vertical pairs at distance 2 and 1, horizontal pairs at distance 2 and 1.
  vec4 value = vec4(fetch(center.x, yCoord[0]) + fetch(center.x, yCoord[3]),
                    fetch(center.x, yCoord[1]) + fetch(center.x, yCoord[2]),
                    fetch(xCoord[0], center.y) + fetch(xCoord[3], center.y),
                    fetch(xCoord[1], center.y) + fetch(xCoord[2], center.y));

  const vec4 kA = vec4(-1.0, -1.5, 0.5, -1.0) / 8.0;
  const vec4 kB = vec4(2.0, 0.0, 0.0, 4.0) / 8.0;
  const vec4 kD = vec4(0.0, 2.0, -1.0, -1.0) / 8.0;
  vec4 kE = kA.xywz;
  vec4 kF = kB.xywz;

  // The four filter results: x cross (green at a red or blue site),
  // y checker (red at blue, blue at red), z theta and w phi (red and blue
  // at green sites, along and across the row).
  vec4 pattern = (kC.xyz * C).xyzz;
  pattern.yzw += (kD.yz * D).xyy;
  pattern += (kA.xyz * value[0]).xyzx + (kE.xyw * value[2]).xyxz;
  pattern.xw += kB.xw * value[1];
  pattern.xz += kF.xz * value[3];

  vec3 rgb;
  if (alternate.y < 1.0)
    rgb = alternate.x < 1.0 ? vec3(C, pattern.xy) : vec3(pattern.z, C, pattern.w);
  else
    rgb = alternate.x < 1.0 ? vec3(pattern.w, C, pattern.z) : vec3(pattern.yx, C);
  FRAG_COLOR = displayChain(vec4(rgb, 0.0));
}
