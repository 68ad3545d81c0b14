#pragma once
// One display mode's linked shader program: built from the mode's sources,
// define lines and the context's prologue (or loaded from the program-binary
// cache), with the attribute locations and the quad buffers the drawing
// needs. Build failures are collected in `errors`, never thrown.
#include <QPointer>
#include <QString>
#include <QStringList>

#include "render/buffer_pair.h"

class QObject;
class QOpenGLContext;
class QOpenGLShaderProgram;
struct opengl_caps_t;
struct opengl_load_save_funcs_t;

// The grading define, part of every display fragment source.
extern const QString colormgmt_def;

class KMO_Compiled_Shader {
 public:
  enum Status : int { NotBuilt = -1, Usable = 0, Failed = 1 };
  enum : int {
    ModeDefinesInVertex = 1024,  // the define lines go into the vertex source too
    ModeLuminanceWeights = 6,    // edge or detail detection: set "Wvector"
  };

  QString name;
  QString defines;
  int modeBits = 0;
  int status = NotBuilt;
  QStringList errors;
  QPointer<QOpenGLShaderProgram> program;  // a child of the scene
  int vertexLocation = -1;
  int texCoordLocation = -1;
  buffer_pair_t quadBuffers;
  bool vertexBufferValid = false;

  // `context` current, `caps` initialised. With `skip` nothing is built.
  KMO_Compiled_Shader(QOpenGLContext* context, bool skip, QString name, QString defines, int modeBits,
                      QString vertexSource, QString fragmentSource, opengl_load_save_funcs_t& funcs,
                      opengl_caps_t* caps, QObject* parent);
  // With the context current: releases and deletes the program, destroys
  // the quad buffers.
  ~KMO_Compiled_Shader();
  KMO_Compiled_Shader(const KMO_Compiled_Shader&) = delete;
  KMO_Compiled_Shader& operator=(const KMO_Compiled_Shader&) = delete;

  // "shader" and the MD5 of everything that goes into the program binary.
  static QString cacheName(const QOpenGLContext* context, const opengl_caps_t& caps, const QString& name,
                           const QString& defines, int modeBits, const QString& vertexSource,
                           const QString& fragmentSource);

 private:
  bool compile(const QString& vertexText, const QString& fragmentText);
  void setUniforms();
};
