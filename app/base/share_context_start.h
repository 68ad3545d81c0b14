#pragma once
// The share context of the program's GL contexts (AA_ShareOpenGLContexts),
// owned by the program: an unmade context holds its place while the
// application object starts, and it is made, with the format and screen the
// application object would have given it, on the main thread once the
// application object exists, before the window is built.

class QOpenGLContext;

class KMO_ShareContextStart {
 public:
  // Before the application object is made: the unmade context takes the
  // share context's place, so that the application object makes none.
  static void reserve();

  // Once the application object exists: makes the reserved context (nothing
  // when none was reserved).
  KMO_ShareContextStart();
  // Ends the share context, after the windows (a member made before the
  // window); the application object owns no share context to end.
  ~KMO_ShareContextStart();
  KMO_ShareContextStart(const KMO_ShareContextStart&) = delete;
  KMO_ShareContextStart& operator=(const KMO_ShareContextStart&) = delete;

  // True when the context was made valid; it belongs to the main thread.
  bool finish();
  // The reserved context this start makes; null when there was none.
  QOpenGLContext* context() const { return context_; }

 private:
  QOpenGLContext* context_ = nullptr;
  bool valid_ = false;
};
