#pragma once
// Tiny shader sources for the compiled-shader and cache tests. They build on
// either prologue: "#version 150" (core) or "#define LEGACY_GL 1".
#include <QString>

namespace kmo::test {

inline QString quadVertexSource() {
  return QStringLiteral(
      "#ifdef LEGACY_GL\n#define IN attribute\n#define OUT varying\n#else\n#define IN in\n#define OUT out\n#endif\n"
      "IN vec2 vertex;\nIN vec2 texCoord;\nOUT vec2 uv;\n"
      "void main() {\n  uv = texCoord;\n  gl_Position = vec4(vertex, 0.0, 1.0);\n}\n");
}

// Shows texIN, or with `showWeights` the colour (Wvector.rgb, 1).
inline QString textureFragmentSource(bool showWeights = false) {
  return QStringLiteral(
             "#ifdef LEGACY_GL\n#define IN varying\n#define FRAG gl_FragColor\n#define TEX texture2D\n"
             "#else\n#define IN in\nout vec4 fragColor;\n#define FRAG fragColor\n#define TEX texture\n#endif\n"
             "uniform sampler2D texIN;\nuniform vec4 Wvector;\nIN vec2 uv;\n"
             "void main() {\n  FRAG = %1;\n}\n")
      .arg(showWeights ? QStringLiteral("vec4(Wvector.rgb, 1.0)") : QStringLiteral("TEX(texIN, uv)"));
}

}  // namespace kmo::test
