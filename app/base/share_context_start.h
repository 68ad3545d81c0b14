#pragma once
// The share context of the program's GL contexts (AA_ShareOpenGLContexts),
// made beside the window's construction. The application object would make
// it while it starts, on the main thread; making it loads and starts the GL
// driver (with a software renderer, its compiler as well), which nothing of
// the window's construction needs until the window is first shown. So an
// unmade context holds its place while the application object starts, a
// thread makes it while the window is built, and the window is shown once
// it is made, with the same format, screen and place it would have had.
// Only the X11 platform, whose GL contexts may be made on any thread, makes
// it on a thread; another makes it at once, on the main thread.
#include <thread>

class QOpenGLContext;

class KMO_ShareContextStart {
 public:
  // Before the application object is made: the unmade context takes the
  // share context's place, so that the application object makes none.
  static void reserve();

  // Once the application object exists: starts making the reserved context
  // (nothing when none was reserved), on a thread where the platform allows.
  KMO_ShareContextStart();
  // Ends the share context, after the windows (a member made before the
  // window); the application object owns no share context to end.
  ~KMO_ShareContextStart();
  KMO_ShareContextStart(const KMO_ShareContextStart&) = delete;
  KMO_ShareContextStart& operator=(const KMO_ShareContextStart&) = delete;

  // Waits until the context is made; it then belongs to the main thread.
  // True when it is valid.
  bool finish();
  // The reserved context this start makes; null when there was none.
  QOpenGLContext* context() const { return context_; }

 private:
  QOpenGLContext* context_ = nullptr;
  std::thread maker_;
  bool valid_ = false;
};
