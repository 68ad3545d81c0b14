/*
 * Builds the table of raw-processing programs together with the frame buffer and curve texture
 * their passes share, and finds a program for a given input kind and role. init first drops what
 * an earlier call made, then compiles each row and records the ready ones in the available mask.
 * Both lookups apply the same test and differ in search order and in whether the result comes back
 * bound.
 */
#include "render/kmo_raw_gpu_processor.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "render/opengl_caps.h"

namespace {

// Whether a variant answers a query: its input mask shares a kind with
// `kinds` and holds every role bit of `required`.
bool answers(const KMO_RawProcessingShader* shader, unsigned kinds, unsigned required) {
  // With kinds 0x3 and required 0x4000, a mask of 0x4001 answers, but 0x100001 does not, as it
  // lacks the role bit. A `required` of 0 accepts any role; a `kinds` of 0 matches nothing.
  return shader && shader->ready && (shader->inputMask & kinds) && (shader->inputMask & required) == required;
}

// Two triangles of three corners each, sharing the diagonal from (0,1) to (1,0); the same values
// serve as positions and texture coordinates.
const QVector<QVector2D> unitQuad = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

KMO_RawGPUProcessor::KMO_RawGPUProcessor() : quadVertices(unitQuad), quadTexCoords(unitQuad) {}

void KMO_RawGPUProcessor::init(opengl_caps_t* caps, opengl_load_save_funcs_t& funcs, QOpenGLContext* context,
                               QObject* parent) {
  releasePrevious(context);
  availableMask = 0;
  for (int row = 0; row < shader_list_size; ++row) {
    const raw_shader_row_t& r = shader_list[row];
    auto* shader = new KMO_RawProcessingShader(caps, parent, QString::fromLatin1(r.name),
                                               QString::fromLatin1(r.vertexShader),
                                               QString::fromLatin1(r.fragmentShader), r.capabilities,
                                               r.extraDefines, funcs, context);
    shader->inputMask = r.inputMask;
    // Stored before the ready test, so a variant that failed to build is still deleted by the next
    // release; lookups pass over it. The input mask is the key, so each table row needs its own.
    shaderMap.insert(r.inputMask, shader);
    if (!shader->ready) continue;
    availableMask |= r.inputMask;
    // Compatibility modes 2 and 3 draw from client-side arrays.
    if (!(caps->compatibilityMode & 2))
      shader->vertexBuffers.writeToVBO(shader, caps, quadVertices, quadTexCoords, shader->positionLocation,
                                       shader->texCoordLocation);
  }

  QOpenGLFunctions* f = context->functions();
  f->glGenFramebuffers(1, &frameBuffer);
  f->glGenTextures(1, &curveTexture);
  f->glBindTexture(GL_TEXTURE_2D, curveTexture);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // OpenGL ES 2 has no base and max level parameters. On desktop GL they limit the texture to its
  // single level.
  if (!context->isOpenGLES()) {
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  f->glBindTexture(GL_TEXTURE_2D, 0);
  glContext = context;
}

void KMO_RawGPUProcessor::releasePrevious(QOpenGLContext* context) {
  // Names made in another context (one destroyed since, for a wake from
  // sleep) are not this context's to delete; the programs guard their own
  // context.
  const bool sameContext = glContext && glContext == context;
  QOpenGLFunctions* f = context->functions();
  if (sameContext && frameBuffer) f->glDeleteFramebuffers(1, &frameBuffer);
  if (sameContext && curveTexture) f->glDeleteTextures(1, &curveTexture);
  // The names are zeroed even when they were not deleted, since a name from another context could
  // denote an unrelated object in this one.
  frameBuffer = 0;
  curveTexture = 0;
  // The parent object may already have deleted a variant; its QPointer is then null, and deleting
  // null does nothing.
  for (const QPointer<KMO_RawProcessingShader>& shader : qAsConst(shaderMap)) delete shader.data();
  shaderMap.clear();
}

// The curve texture and the remembered context stay, so a later init in the same context deletes
// that texture through releasePrevious.
void KMO_RawGPUProcessor::clear(QOpenGLContext* context) {
  if (!shaderMap.isEmpty()) {
    if (frameBuffer) context->functions()->glDeleteFramebuffers(1, &frameBuffer);
    frameBuffer = 0;
    for (const QPointer<KMO_RawProcessingShader>& shader : qAsConst(shaderMap)) delete shader.data();
    shaderMap.clear();
  }
  availableMask = 0;
}

KMO_RawProcessingShader* KMO_RawGPUProcessor::getShaderForFlags(unsigned kinds, unsigned required) const {
  for (int row = 0; row < shader_list_size; ++row) {
    // A mask missing from the map, or a variant already destroyed, yields null here, which
    // `answers` rejects.
    KMO_RawProcessingShader* shader = shaderMap.value(shader_list[row].inputMask).data();
    if (answers(shader, kinds, required)) return shader;
  }
  return nullptr;
}

KMO_RawProcessingShader* KMO_RawGPUProcessor::getPreparedShader(unsigned kinds, unsigned required) {
  // QMap iterates by ascending key, so when several variants answer, this may pick another one
  // than getShaderForFlags. The caller has to release the program.
  for (const QPointer<KMO_RawProcessingShader>& shader : qAsConst(shaderMap)) {
    if (!answers(shader.data(), kinds, required)) continue;
    shader->bind();
    return shader.data();
  }
  return nullptr;
}
