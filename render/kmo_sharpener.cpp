/*
 * Sharpens a rendered frame by blurring it in two passes and combining the blur with the original.
 * setupSharpener prepares programs and kernels; each frame then runs beginFrame, the scene's own
 * drawing and finishFrame. The frame lands in buffers[0], its horizontal blur in buffers[1] and
 * the full blur in buffers[2]; the last pass reads the first and third. quadTexCoords, set by
 * setupBuffers, tells these passes which part of the buffers is in use. initFunctions must run
 * before the frame calls, and GL work needs the context current.
 */
#include "render/kmo_sharpener.h"

#include <QDebug>
#include <QMatrix4x4>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cmath>

#include "render/kmo_sharpen_shader.h"
#include "render/opengl_caps.h"
#include "render/shader_resources.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerSharpenShaders() { Q_INIT_RESOURCE(sharpenshaders); }

namespace {

constexpr int kMaxTaps = 23;

// Two triangles covering the unit square. The corner (1, 1) must stay last: finishFrame takes the
// last texture coordinate as the far edge of the used area.
const QVector<QVector2D> kQuad = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};

QString shaderText(const QString& resource) {
  // The function-local static runs the registration once, before the first resource is read.
  static const bool registered = (registerSharpenShaders(), true);
  (void)registered;
  return kmo_shaderSource(resource);
}

QString vertexSource(const opengl_caps_t& caps) {
  return caps.prologue + shaderText(QStringLiteral(":/gpuprocshaders/kmo_vshader.vert"));
}

// Draws from client-side arrays in compatibility modes 2 and 3.
bool clientArrays(const opengl_caps_t* caps) { return caps && (caps->compatibilityMode & 2); }

// Maps the unit square of kQuad onto the whole viewport.
QMatrix4x4 unitProjection() {
  QMatrix4x4 m;
  m.ortho(0.0f, 1.0f, 0.0f, 1.0f, 100.0f, -100.0f);
  return m;
}

}  // namespace

// The texture coordinates start as six zeros so that setupBuffers can assign by index; programs
// created before the first frame upload these zeros, and beginFrame replaces them.
KMO_Sharpener::KMO_Sharpener() : quadVertices(kQuad), quadTexCoords(6, QVector2D(0, 0)) {}

KMO_Sharpener::~KMO_Sharpener() {
  // The programs are children of the scene; the buffers need the context,
  // which the scene made current for releaseGL when it still had one.
  for (QOpenGLFramebufferObject*& buffer : buffers) {
    delete buffer;
    buffer = nullptr;
  }
}

// The inherited gl* calls are usable only after this has run.
void KMO_Sharpener::initFunctions() {
  initializeOpenGLFunctions();
  functionsReady = true;
}

int KMO_Sharpener::npot(int n) {
  int p = 2;
  while (p <= n && p < 65536) p <<= 1;
  return p;
}

// Samples one half of the Gaussian, normalises it, then merges taps 1 and 2, 3 and 4, and so on.
// Sigma 1.0 gives ceil(4.0) = 4 taps and 4 / 2 + 1 = 3 pairs. Above sigma 7 the cap holds at 23
// taps, whose 12 pairs exactly fill the arrays.
kmo_blur_kernel_t KMO_Sharpener::kernel(float sigma) {
  kmo_blur_kernel_t k;
  const int n = std::min(kMaxTaps, int(std::ceil(3.0 * double(sigma) + 1.0)));
  k.taps = n;
  k.pairs = n <= kMaxTaps ? n / 2 + 1 : kmo_blur_kernel_t::kMaxPairs;
  std::array<float, kMaxTaps + 1> g{};
  const double factor = 1.0 / std::sqrt(2.0 * M_PI * double(sigma) * double(sigma));
  for (int i = 0; i < n; ++i)
    g[i] = float(double(std::exp(-float(i * i) / (2.0f * sigma * sigma))) * factor);
  // The centre counts once and every other tap twice, for its mirror image, so the full kernel
  // sums to 1 and the blur keeps overall brightness.
  float total = g[0];
  for (int i = 1; i < n; ++i) total += 2.0f * g[i];
  for (int i = 0; i < n; ++i) g[i] /= total;
  k.weights[0] = g[0];
  k.offsets[0] = 0.0f;
  // Each pair is fetched at its weighted mean position, where linear filtering splits the fetch in
  // the right ratio. For sigma 1.0, taps 0.242 and 0.054 become weight 0.296 at offset 1.18. With
  // an even tap count the last partner is the zero left in g, so tap 3 keeps offset 3.
  for (int i = 1; i < n; i += 2) {
    const int j = i / 2 + 1;
    k.weights[j] = g[i] + g[i + 1];
    k.offsets[j] = (float(i) * g[i] + float(i + 1) * g[i + 1]) / k.weights[j];
  }
  return k;
}

void KMO_Sharpener::setupSingleShader(opengl_caps_t* caps, int index, float sigma, QObject* parent) {
  if (index > 1 || index > lastSettingIndex || index < 0) return;
  const kmo_blur_kernel_t k = kernel(sigma);
  // BLUR_RADIUS is compiled into the shader, so a changed pair count needs a new program. A
  // changed sigma with the same count only replaces the weights and offsets below, which
  // finishFrame sends as uniforms.
  if (!blurPrograms[index] || blurRadius[index] != k.pairs) {
    delete blurPrograms[index];
    const QString fragment = caps->prologue + caps->ext_tex_shader_string() +
                             QStringLiteral("#define BLUR_RADIUS %1\n").arg(k.pairs) +
                             shaderText(QStringLiteral(":/gpuprocshaders/kmo_shaderblur.frag"));
    blurPrograms[index] = new KMO_SharpenShader(parent, vertexSource(*caps), fragment, false);
    writeQuad(caps, blurPrograms[index]);
  }
  // All twelve slots are copied, including unused zeros; finishFrame limits the upload to
  // blurRadius entries.
  weights[index] = QVector<float>(k.weights.begin(), k.weights.end());
  horizontalOffsets[index].clear();
  verticalOffsets[index].clear();
  for (int i = 0; i < k.pairs; ++i) {
    horizontalOffsets[index].append(QVector2D(k.offsets[i], 0));
    verticalOffsets[index].append(QVector2D(0, k.offsets[i]));
  }
  blurRadius[index] = k.pairs;
  kernelSigma[index] = sigma;
}

void KMO_Sharpener::setupSharpener(opengl_caps_t* caps, float sigma1, float amount1, float sigma2, float amount2,
                                   QObject* parent) {
  qDebug() << "Sharpener sigma=" << sigma1 << "amount=" << amount1 << "s2=" << sigma2 << "am=" << amount2;
  // This program depends on neither setting, so it is built once and kept until releaseGL.
  if (!sharpenProgram) {
    const QString fragment = caps->prologue + caps->ext_tex_shader_string() +
                             shaderText(QStringLiteral(":/gpuprocshaders/kmo_shadersharp.frag"));
    sharpenProgram = new KMO_SharpenShader(parent, vertexSource(*caps), fragment, true);
    writeQuad(caps, sharpenProgram);
  }
  // A new radius gets its own kernel even when its tap-pair count is the
  // old one's (1.0 and 1.2 both use three pairs but blur differently).
  if (!blurPrograms[0] || kernel(sigma1).pairs != blurRadius[0] || kernelSigma[0] != sigma1)
    setupSingleShader(caps, 0, sigma1, parent);
  amounts[0] = amount1;
  if (sigma2 <= 0.0f) {
    lastSettingIndex = 0;
    return;
  }
  // Must be set before the call below, because setupSingleShader ignores an index above
  // lastSettingIndex.
  lastSettingIndex = 1;
  if (!blurPrograms[1] || kernel(sigma2).pairs != blurRadius[1] || kernelSigma[1] != sigma2)
    setupSingleShader(caps, 1, sigma2, parent);
  amounts[1] = amount2;
}

void KMO_Sharpener::writeQuad(opengl_caps_t* caps, KMO_SharpenShader* program) {
  // Client-array mode needs no upload, since drawQuad reads the vectors directly.
  if (!program || clientArrays(caps) || !program->isLinked()) return;
  program->vertexBuffers.writeToVBO(program, caps, quadVertices, quadTexCoords, program->vertexLocation,
                                    program->texCoordLocation);
}

void KMO_Sharpener::setupBuffers(opengl_caps_t* caps, int width, int height) {
  const int W = npot(width), H = npot(height);
  for (QOpenGLFramebufferObject*& buffer : buffers) {
    if (buffer && buffer->isValid() && buffer->width() >= width && buffer->height() >= height) continue;
    delete buffer;
    buffer = new QOpenGLFramebufferObject(W, H, GL_TEXTURE_2D);
  }
  const QSize size = buffers[0]->size();
  // The buffers are usually larger than the frame, so the coordinates cover only the used part. A
  // frame 1000 wide in a buffer kept at 2048 ends at 1000 / 2048 = 0.488.
  for (int i = 0; i < quadVertices.size(); ++i)
    quadTexCoords[i] = quadVertices[i] * QVector2D(float(width) / size.width(), float(height) / size.height());
  writeQuad(caps, sharpenProgram);
  // Only the chosen setting's blur program is refreshed; the other is brought up to date by the
  // first beginFrame after state changes.
  if (state >= 0) writeQuad(caps, blurPrograms[std::clamp(state, 0, 1)]);
}

// Callers must test this themselves: beginFrame and finishFrame do not, and finishFrame would
// clamp a state of -1 to setting 0.
bool KMO_Sharpener::applies(const opengl_caps_t* caps) const {
  return caps && caps->frameBuffers && state >= 0 && enabled;
}

void KMO_Sharpener::beginFrame(opengl_caps_t* caps, int width, int height) {
  // Comes before the bind because it may replace buffers[0].
  setupBuffers(caps, width, height);
  buffers[0]->bind();
  glViewport(0, 0, width, height);
}

// Expects the program and target framebuffer to be bound already. The vertices come from client
// memory, a vertex array object or plain buffers, depending on the mode and on what was created.
void KMO_Sharpener::drawQuad(opengl_caps_t* caps, KMO_SharpenShader* program) {
  const bool client = clientArrays(caps);
  const bool withVao = !client && program->vertexBuffers.vertexArray.isCreated();
  if (client) {
    program->enableAttributeArray(program->vertexLocation);
    program->setAttributeArray(program->vertexLocation, GL_FLOAT, quadVertices.constData(), 2);
    program->enableAttributeArray(program->texCoordLocation);
    program->setAttributeArray(program->texCoordLocation, GL_FLOAT, quadTexCoords.constData(), 2);
  } else if (withVao) {
    program->vertexBuffers.vertexArray.bind();
  } else {
    program->vertexBuffers.setupVertexAttribs(program, program->vertexLocation, program->texCoordLocation);
  }
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // The enabled attributes belong to the vertex array object, so releasing it suffices; the other
  // two paths must disable them by hand.
  if (withVao) {
    program->vertexBuffers.vertexArray.release();
  } else {
    program->disableAttributeArray(program->vertexLocation);
    program->disableAttributeArray(program->texCoordLocation);
  }
}

namespace {

// Linear filtering is what makes the merged kernel fetches work, as their offsets fall between
// texels. The given unit stays active on return.
void bindLinear(QOpenGLFunctions* f, GLenum unit, GLuint texture) {
  f->glActiveTexture(unit);
  f->glBindTexture(GL_TEXTURE_2D, texture);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void KMO_Sharpener::finishFrame(opengl_caps_t* caps, int width, int height, unsigned screenFramebuffer) {
  const int s = std::clamp(state, 0, 1);
  KMO_SharpenShader* blur = blurPrograms[s];
  // Ends drawing into the image buffer before its texture is sampled.
  buffers[0]->release();
  if (!blur || !sharpenProgram) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    return;
  }
  const QSize size = buffers[0]->size();
  const QMatrix4x4 projection = unitProjection();
  const int count = std::min(int(weights[s].size()), blurRadius[s]);

  bindLinear(this, GL_TEXTURE0, buffers[0]->texture());
  blur->bind();
  blur->setUniformValue("matrix", projection);
  const QVector2D last = quadTexCoords.last();
  // The limit lies one texel inside the used area's far edge: a 1024 wide frame in a 2048 buffer
  // gives 0.5 - 1 / 2048.
  blur->setUniformValue("maxtc", QVector2D(last.x() - 1.0f / size.width(), last.y() - 1.0f / size.height()));
  blur->setUniformValue("textureSize", QVector2D(float(size.width()), float(size.height())));
  blur->setUniformValueArray("weights", weights[s].constData(), count, 1);
  blur->setUniformValueArray("offsets", horizontalOffsets[s].constData(),
                             std::min(int(horizontalOffsets[s].size()), blurRadius[s]));
  buffers[1]->bind();
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT);
  drawQuad(caps, blur);
  buffers[1]->release();

  // The second pass reads the first one's result and writes to a third buffer, as a texture must
  // not be sampled while it is being rendered to.
  bindLinear(this, GL_TEXTURE0, buffers[1]->texture());
  buffers[2]->bind();
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT);
  // The blur program is still bound, so the matrix, limits and weights carry over and only the
  // offset direction changes.
  blur->setUniformValueArray("offsets", verticalOffsets[s].constData(),
                             std::min(int(verticalOffsets[s].size()), blurRadius[s]));
  drawQuad(caps, blur);
  buffers[2]->release();
  blur->release();

  bindLinear(this, GL_TEXTURE0, buffers[0]->texture());
  // Units 0 and 1 match the samplers texIN and texture2 assigned in the KMO_SharpenShader
  // constructor.
  bindLinear(this, GL_TEXTURE1, buffers[2]->texture());
  // Bound explicitly, because release() returns to the context's default framebuffer, which need
  // not be the caller's target.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
  glViewport(0, 0, width, height);
  sharpenProgram->bind();
  sharpenProgram->setUniformValue("matrix", projection);
  sharpenProgram->setUniformValue("intensity", amounts[s]);
  drawQuad(caps, sharpenProgram);
  sharpenProgram->release();
  // Unbinds both textures, ending on unit 0 so that later code finds the usual active unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Deleting a program also detaches it from its parent, so it is not deleted twice. The null
// pointers make the next setupSharpener rebuild everything, even for unchanged radii.
void KMO_Sharpener::releaseGL() {
  for (KMO_SharpenShader*& program : blurPrograms) {
    delete program;
    program = nullptr;
  }
  delete sharpenProgram;
  sharpenProgram = nullptr;
  for (QOpenGLFramebufferObject*& buffer : buffers) {
    delete buffer;
    buffer = nullptr;
  }
}
