#pragma once
// The GL fixture with initialised capabilities and program-binary functions,
// and an empty local data folder, for the cache and shader tests.
#include <QDir>

#include "render/base/local_data_folder.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "tests/support/render/gl_fixture.h"

namespace kmo::test {

class RenderGLTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (HasFatalFailure()) return;
    QDir(kmo_localDataFolder()).removeRecursively();
    caps.setCompatibilityMode(compatibilityMode());
    caps.init(context(), functions());
    caps.desktopGL = !context()->isOpenGLES();
  }
  // The cache switched on with the capabilities' binary support (as
  // "SaveCompiledShaders" 1 does), or off.
  void initFuncs(bool cache) { funcs.init(context(), cache ? caps.extensionFlags : 0u); }

  QStringList cacheFiles() const {
    return QDir(kmo_localDataFolder()).entryList({QStringLiteral("*.bin")}, QDir::Files);
  }

  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
};

}  // namespace kmo::test
