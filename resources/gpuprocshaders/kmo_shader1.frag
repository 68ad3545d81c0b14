// Display fragment shader: turns the textures of one image tile into the
// displayed colour. It samples the image plain or resampled (median, area
// average or a 4 x 4 bell filter), applies the channel matrix, looks the
// colour up in the colour-grading map, marks over- and under-exposed
// channels from the raw levels and overlays focus-peaking marks.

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

FRAGMENT_IN vec4 texc;
#ifdef USE_AREA_RESAMPLE
FRAGMENT_IN vec2 imagePos;
#endif

uniform sampler2D texIN;       // sharp image tile
uniform sampler2D rawtexture;  // raw levels: red, green, blue, second green
uniform sampler2D smoothtex;   // smooth image tile
uniform sampler2D gradetex;    // colour-grading map

uniform vec4 oe;
uniform vec4 ue;
uniform vec2 tl;
uniform vec2 br;
uniform mat4 channelMatrix;
uniform float textureSize;
uniform float use_grading;
uniform float use_oeue;
uniform float alphaop;

#ifdef USE_FOCUSPEAK
uniform vec4 Wvector;
uniform vec4 edgeColor;
uniform vec4 detailColor;
uniform float use_edge;
uniform float use_detail;
uniform float fpopacity;
#endif

#ifdef USE_RESAMPLE
uniform float zoom;
uniform float use_median;
uniform float use_bicubic;
#endif

#ifdef USE_AREA_RESAMPLE
uniform float use_area;
uniform float area_diameter;
// The widest area window in texels, whatever the diameter asks for: a tiny
// zoom must not make one fragment read thousands of texels. A window of
// AREA_DIAMETER_MAX texels meets at most AREA_STEPS_MAX cells per axis.
#define AREA_DIAMETER_MAX 16.0
#define AREA_STEPS_MAX 17
#endif

// The sharp texture at t moved by (x, y) texels.
vec4 sharpAt(vec2 t, float x, float y) {
  return FETCH(texIN, t + vec2(x, y) / textureSize);
}

#ifdef USE_RESAMPLE
// The quadratic B-spline over -2..2, squeezed to -1.5..1.5.
float bell(float x) {
  float f = abs(x / 2.0 * 1.5);
  if (f < 0.5) return 0.75 - f * f;
  if (f < 1.5) return 0.5 * (f - 1.5) * (f - 1.5);
  return 0.0;
}
#endif

#ifdef USE_RESAMPLE
// 4 x 4 bell-filtered sharp texture at t.
vec4 bellFilter(vec2 t) {
  float a = fract(t.x * textureSize);
  float b = fract(t.y * textureSize);
  vec4 sum = vec4(0.0);
  vec4 weights = vec4(0.0);
  for (int n = -1; n <= 2; ++n) {
    float wy = bell(-(float(n) - b));
    for (int m = -1; m <= 2; ++m) {
      float w = bell(float(m) - a) * wy;
      sum += sharpAt(t, float(m), float(n)) * w;
      weights += vec4(w);
    }
  }
  return sum / weights;
}

// Compare-and-swap on whole samples, per component.
#define SORT2(a, b) tmp = a; a = min(a, b); b = max(tmp, b);
#define MIN3(a, b, c) SORT2(a, b) SORT2(a, c)
#define MAX3(a, b, c) SORT2(b, c) SORT2(a, c)
#define MINMAX3(a, b, c) MAX3(a, b, c) SORT2(a, b)
#define MINMAX4(a, b, c, d) SORT2(a, b) SORT2(c, d) SORT2(a, c) SORT2(b, d)
#define MINMAX5(a, b, c, d, e) SORT2(a, b) SORT2(c, d) MIN3(a, c, e) MAX3(b, d, e)
#define MINMAX6(a, b, c, d, e, f) SORT2(a, d) SORT2(b, e) SORT2(c, f) MIN3(a, b, c) MAX3(d, e, f)

// Per-component median of the 3 x 3 neighbourhood by forgetful selection:
// the extremes of ever fewer candidates are pushed out as the last three
// samples come in.
vec4 median3x3(vec2 t) {
  vec4 tmp;
  vec4 v0 = sharpAt(t, -1.0, -1.0);
  vec4 v1 = sharpAt(t, 0.0, -1.0);
  vec4 v2 = sharpAt(t, 1.0, -1.0);
  vec4 v3 = sharpAt(t, -1.0, 0.0);
  vec4 v4 = sharpAt(t, 0.0, 0.0);
  vec4 v5 = sharpAt(t, 1.0, 0.0);
  MINMAX6(v0, v1, v2, v3, v4, v5)
  v5 = sharpAt(t, -1.0, 1.0);
  MINMAX5(v1, v2, v3, v4, v5)
  v5 = sharpAt(t, 0.0, 1.0);
  MINMAX4(v2, v3, v4, v5)
  v5 = sharpAt(t, 1.0, 1.0);
  MINMAX3(v3, v4, v5)
  return v4;
}
#endif

#ifdef USE_AREA_RESAMPLE
// Weighted mean of the texels under a window of area_diameter texels
// centred on the fragment's image position p, each cell weighted by the part
// of it inside the window; cells outside the texture are left out.
vec4 areaAverage(vec2 t, vec2 p) {
  float diameter = clamp(area_diameter, 0.0, AREA_DIAMETER_MAX);
  float h = 0.5 * diameter;
  vec2 first = p - vec2(h);
  vec2 last = p + vec2(h);
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int row = 0; row < AREA_STEPS_MAX; ++row) {
    float ry = float(row);
    if (ry > diameter) break;
    float y = first.y + ry;
    float y0 = max(first.y, floor(y));
    float y1 = min(floor(y + 1.0), last.y);
    float cy = floor(0.5 * (y0 + y1)) + 0.5;
    for (int col = 0; col < AREA_STEPS_MAX; ++col) {
      float cx = float(col);
      if (cx >= diameter) break;
      float x = first.x + cx;
      float x0 = max(first.x, floor(x));
      float x1 = min(floor(x + 1.0), last.x);
      float w = abs(x1 - x0) * abs(y1 - y0);
      vec2 s = t + (vec2(floor(0.5 * (x0 + x1)) + 0.5, cy) - p) / textureSize;
      if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0) continue;
      sum += FETCH(texIN, s) * w;
      weights += w;
    }
  }
  if (weights >= 0.05) return sum / weights;
  if (use_bicubic > 0.1) return bellFilter(t);
  return sharpAt(t, 0.0, 0.0);
}
#endif

// The displayed colour before grading, marks and peaking.
vec4 sampledColour(vec2 t) {
#ifdef USE_RESAMPLE
  if (zoom < 1.0 && use_median > 0.1) return vec4((median3x3(t) * channelMatrix).rgb, 1.0);
#ifdef USE_AREA_RESAMPLE
  if (zoom < 1.0 && use_area > 0.1 && zoom > 0.01) {
    vec4 area = areaAverage(t, imagePos);
    if (zoom >= 0.6) area = mix(area, bellFilter(t), (zoom - 0.6) / 0.4);
    return vec4((area * channelMatrix).rgb, 1.0);
  }
#endif
  if (zoom != 1.0) return vec4((bellFilter(t) * channelMatrix).rgb, 1.0);
#endif
  return vec4((LOOKUP(smoothtex, t) * channelMatrix).rgb, 1.0);
}

#ifdef USE_GRADING
// Where cell (r, g, b) of the 128 x 128 x 128 map lies in its 1024 x 2048
// texture; r may be fractional, the texture's linear filter blends it.
vec2 gradeCell(float r, float g, float b) {
  return vec2(max(mod(g, 8.0) * 128.0 + r, 0.0) / 1024.0 + 1.0 / 2048.0,
              max(b * 16.0 + floor(g / 8.0), 0.0) / 2048.0 + 1.0 / 4096.0);
}

vec4 graded(vec4 colour) {
  vec3 c = colour.rgb * 127.0;
  float g0 = floor(c.g);
  float g1 = min(g0 + 1.0, 127.0);
  float b0 = floor(c.b);
  float b1 = min(b0 + 1.0, 127.0);
  vec4 s00 = FETCH(gradetex, gradeCell(c.r, g0, b0));
  vec4 s01 = FETCH(gradetex, gradeCell(c.r, g0, b1));
  vec4 s10 = FETCH(gradetex, gradeCell(c.r, g1, b0));
  vec4 s11 = FETCH(gradetex, gradeCell(c.r, g1, b1));
  float bf = fract(c.b);
  return vec4(mix(mix(s00, s01, bf), mix(s10, s11, bf), fract(c.g)).rgb, 1.0);
}
#endif

// Over-exposed channels are removed, under-exposed ones raised to the
// marks' opacity; a level equal to a threshold is not marked.
vec4 exposureMarked(vec4 colour, vec4 raw) {
  vec4 over = step(raw, oe);
  over.g = min(over.g, over.a);
  over = max(over, vec4(1.0 - use_oeue));
  over.a = 1.0;
  colour *= over;
  vec4 under = step(raw, ue);
  under.g = clamp(under.g + under.a, 0.0, 1.0);
  under.a = 1.0;
  return max(colour, under * use_oeue);
}

#ifdef USE_FOCUSPEAK
float luma(vec2 t, float x, float y) {
  return dot(sharpAt(t, x, y), Wvector);
}

vec4 focusPeaked(vec4 colour, vec2 t) {
  float l00 = luma(t, -1.0, -1.0), l10 = luma(t, 0.0, -1.0), l20 = luma(t, 1.0, -1.0);
  float l01 = luma(t, -1.0, 0.0), l11 = luma(t, 0.0, 0.0), l21 = luma(t, 1.0, 0.0);
  float l02 = luma(t, -1.0, 1.0), l12 = luma(t, 0.0, 1.0), l22 = luma(t, 1.0, 1.0);
  float vertical = l00 + 2.0 * l10 + l20 - l02 - 2.0 * l12 - l22;
  float horizontal = l00 + 2.0 * l01 + l02 - l20 - 2.0 * l21 - l22;
  float edge = sqrt(vertical * vertical + horizontal * horizontal);
  float detail = 8.0 * l11 - (l00 + l10 + l20 + l01 + l21 + l02 + l12 + l22);
  vec4 faded = colour * (1.0 - fpopacity);
#if defined(USE_DETAIL_ONLY)
  if (use_detail > 0.01) return max(faded, detailColor * detail);
  return colour;
#elif defined(USE_EDGE_ONLY)
  if (use_edge > 0.01) return max(faded, edgeColor * edge);
  return colour;
#else
  if (use_edge <= 0.01 && use_detail <= 0.01) return colour;
  vec4 marks = vec4(0.0, 0.0, 0.0, 1.0);
  if (use_edge > 0.01) marks = max(marks, edgeColor * edge);
  if (use_detail > 0.01) marks = max(marks, detailColor * detail);
  return max(faded, marks);
#endif
}
#endif

void main() {
  vec2 t = texc.xy;
  vec4 raw = LOOKUP(rawtexture, t);
  vec4 colour = sampledColour(t);
#ifdef USE_GRADING
  if (use_grading > 0.1) colour = graded(colour);
#endif
  if (use_oeue > 0.01) colour = exposureMarked(colour, raw);
#ifdef USE_FOCUSPEAK
  colour = focusPeaked(colour, t);
#endif
  FRAG_COLOR = colour * alphaop;
}
