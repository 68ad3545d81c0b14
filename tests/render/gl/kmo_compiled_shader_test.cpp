/*
 * Builds shader programs in a GL context and checks how each attempt ends: usable, failed with the
 * driver's log, or skipped. A test calls initFuncs first, which switches the binary cache on or
 * off, then build, and reads the status, the errors and the captured log. The cache tests fill the
 * local data folder by a first build, or plant or alter a file there, and build again; the log
 * lines tell whether the program was loaded or compiled. Their counts of one stored file rely on a
 * folder that starts empty.
 */
#include "render/kmo_compiled_shader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLShaderProgram>
#include <gtest/gtest.h>

#include <memory>

#include "tests/render/gl/render_gl_fixture.h"
#include "tests/render/gl/shader_sources.h"
#include "tests/support/log_capture.h"

namespace {

using kmo::test::quadVertexSource;
using kmo::test::RenderGLTest;
using kmo::test::textureFragmentSource;

class CompiledShader : public RenderGLTest {
 protected:
  // The mode name is fixed because the log checks search for it. A test that works out the cache
  // file's name itself passes the same name, defines and bits, so that it lands on the file this
  // build uses.
  std::unique_ptr<KMO_Compiled_Shader> build(bool skip, const QString& defines, int modeBits, const QString& vertex,
                                             const QString& fragment) {
    return std::make_unique<KMO_Compiled_Shader>(context(), skip, QStringLiteral("Test mode"), defines, modeBits,
                                                 vertex, fragment, funcs, &caps, &owner);
  }
  // Qt parent of the programs built here: a program still alive when the fixture goes is deleted
  // along with this object.
  QObject owner;
};

TEST_F(CompiledShader, ATrivialSourcePairBuildsUsable) {
  initFuncs(false);
  LogCapture log;
  auto shader = build(false, QString(), 0, quadVertexSource(), textureFragmentSource());
  EXPECT_EQ(shader->status, 0) << shader->errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_NE(shader->program, nullptr);
  EXPECT_EQ(shader->program->parent(), &owner);
  EXPECT_GE(shader->vertexLocation, 0);
  EXPECT_GE(shader->texCoordLocation, 0);
  EXPECT_TRUE(shader->errors.isEmpty());
  EXPECT_TRUE(log.contains(QStringLiteral("Compiling shader Test mode from source")));
  EXPECT_TRUE(cacheFiles().isEmpty()) << "the cache is off";
}

TEST_F(CompiledShader, BrokenSourcesFailWithTheStepAndTheDriversLog) {
  initFuncs(false);
  auto fragment = build(false, QString(), 0, quadVertexSource(), QStringLiteral("void main() { broken }\n"));
  EXPECT_EQ(fragment->status, 1);
  // The first entry names the step that failed and the second holds the driver's text. That text
  // differs between drivers, so it is checked for content and not for wording.
  ASSERT_EQ(fragment->errors.size(), 2);
  EXPECT_EQ(fragment->errors[0], QStringLiteral("Fragment shader compile error:"));
  EXPECT_FALSE(fragment->errors[1].trimmed().isEmpty()) << "the driver's log";

  // The fragment source is valid this time, so the failure can come from the vertex stage alone.
  auto vertex = build(false, QString(), 0, QStringLiteral("void main() { broken }\n"), textureFragmentSource());
  EXPECT_EQ(vertex->status, 1);
  ASSERT_FALSE(vertex->errors.isEmpty());
  EXPECT_EQ(vertex->errors[0], QStringLiteral("Vertex shader compile error:"));
}

TEST_F(CompiledShader, ASkippedModeBuildsNothingAndTouchesNoCache) {
  // The cache is switched on, so the empty folder below comes from the skip and not from a
  // disabled cache.
  initFuncs(true);
  LogCapture log;
  auto shader = build(true, QString(), 0, quadVertexSource(), textureFragmentSource());
  EXPECT_EQ(shader->status, -1);
  EXPECT_EQ(shader->program, nullptr);
  EXPECT_EQ(shader->vertexLocation, -1);
  EXPECT_TRUE(cacheFiles().isEmpty());
  EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CompiledShader, DefinesReachTheVertexSourceOnlyWithBit1024) {
  initFuncs(false);
  // The #error line stops compilation unless the define is present, so the status shows whether
  // the defines were put in front of the vertex source.
  const QString needsDefine = QStringLiteral("#ifndef VERTEX_NEEDS_THIS\n#error the define is missing\n#endif\n") +
                              quadVertexSource();
  const QString defines = QStringLiteral("#define VERTEX_NEEDS_THIS 1");
  EXPECT_EQ(build(false, defines, 1024, needsDefine, textureFragmentSource())->status, 0);
  // 62 is 2 + 4 + 8 + 16 + 32: several mode bits are set, but 1024 is not among them.
  auto without = build(false, defines, 62, needsDefine, textureFragmentSource());
  EXPECT_EQ(without->status, 1);
  EXPECT_EQ(without->errors.value(0), QStringLiteral("Vertex shader compile error:"));
}

TEST_F(CompiledShader, TheCacheNameChangesWithEverythingThatShapesTheBinary) {
  // caps is read anew on each call, so the changes made to it further down show in the next name.
  const auto name = [&](const QString& defines, const QString& fragment) {
    return KMO_Compiled_Shader::cacheName(context(), caps, QStringLiteral("Mode"), defines, 2, quadVertexSource(),
                                          fragment);
  };
  const QString base = name(QString(), textureFragmentSource());
  EXPECT_TRUE(base.startsWith(QStringLiteral("shader")));
  EXPECT_EQ(base.size(), 6 + 32);
  EXPECT_EQ(name(QString(), textureFragmentSource()), base);
  QString oneChar = textureFragmentSource();
  oneChar[oneChar.size() - 3] = QLatin1Char(' ');
  EXPECT_NE(name(QString(), oneChar), base) << "one source character";
  EXPECT_NE(name(QStringLiteral("#define USE_FOCUSPEAK\r\n"), textureFragmentSource()), base) << "the defines";

  const int mode = caps.compatibilityMode;
  // Picks a value sure to differ from the present one: 0 becomes 1, anything else becomes 0.
  caps.compatibilityMode = mode == 0 ? 1 : 0;
  EXPECT_NE(name(QString(), textureFragmentSource()), base) << "the compatibility setting";
  // Put back first, so that the next name differs from the base by the driver string alone.
  caps.compatibilityMode = mode;
  caps.versionString += QStringLiteral(" other driver");
  EXPECT_NE(name(QString(), textureFragmentSource()), base) << "the driver string";
}

TEST_F(CompiledShader, TheSecondBuildLoadsTheStoredBinary) {
  initFuncs(true);
  // Without a usable cache nothing is stored, and the checks for a stored file would fail for no
  // fault of the class.
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  LogCapture log;
  auto first = build(false, QString(), 2, quadVertexSource(), textureFragmentSource(true));
  ASSERT_EQ(first->status, 0);
  EXPECT_TRUE(log.contains(QStringLiteral("binary shader stored to")));
  EXPECT_EQ(cacheFiles().size(), 1);

  // Drops the first build's lines; its "Compiling shader" would otherwise fail the check that the
  // second build compiled nothing.
  log.clear();
  auto second = build(false, QString(), 2, quadVertexSource(), textureFragmentSource(true));
  EXPECT_EQ(second->status, 0);
  EXPECT_TRUE(log.contains(QStringLiteral("Loaded binary shader from ")));
  EXPECT_FALSE(log.contains(QStringLiteral("Compiling shader")));
  EXPECT_EQ(second->vertexLocation, first->vertexLocation);
  EXPECT_EQ(second->texCoordLocation, first->texCoordLocation);
  EXPECT_TRUE(second->errors.isEmpty()) << second->errors.join(QLatin1Char('\n')).toStdString();
}

// A stored program the driver refuses without a GL error (one of another
// driver build, or a damaged one) leaves the program unlinked. It must not
// count as loaded: on a compatibility context, linking the empty program
// succeeds and draws with the fixed-function pipeline, a flat colour.
TEST_F(CompiledShader, AStoredProgramTheDriverRefusesIsCompiledFromSource) {
  initFuncs(true);
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  ASSERT_EQ(build(false, QString(), 0, quadVertexSource(), textureFragmentSource())->status, 0);
  ASSERT_EQ(cacheFiles().size(), 1);
  QFile file(QDir(kmo_localDataFolder()).filePath(cacheFiles().first()));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // XOR with a non-zero mask changes the byte whatever it held (0x00 becomes 0x5a), and the file
  // keeps its length.
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);  // inside the driver's binary
  // readAll left the position at the end; without going back, the write would append a second copy
  // instead of replacing the content.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();

  LogCapture log;
  auto shader = build(false, QString(), 0, quadVertexSource(), textureFragmentSource());
  EXPECT_EQ(shader->status, 0);
  EXPECT_FALSE(log.contains(QStringLiteral("Loaded binary shader from ")));
  // Drivers refuse in two ways, by leaving the program unlinked or by raising a GL error, and each
  // has its own log line.
  EXPECT_TRUE(log.contains(QStringLiteral("Cannot link binary shader from file")) ||
              log.contains(QStringLiteral("OpenGL Error at loading shader binary:")));
  EXPECT_TRUE(log.contains(QStringLiteral("Compiling shader Test mode from source")));
  EXPECT_GE(shader->vertexLocation, 0) << "the program has its vertex stage";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_NE(file.readAll(), bytes) << "stored again";
}

// Two programs of different sources under one name (or a file copied under
// another's name): the stored program records what it was made from, and
// one made from other sources is not used but replaced.
TEST_F(CompiledShader, AStoredProgramOfOtherSourcesIsNotUsed) {
  initFuncs(true);
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  ASSERT_EQ(build(false, QString(), 2, quadVertexSource(), textureFragmentSource(true))->status, 0);
  ASSERT_EQ(cacheFiles().size(), 1);
  const QString other = QDir(kmo_localDataFolder()).filePath(cacheFiles().first());
  const QString mine = opengl_load_save_funcs_t::cacheFilePath(KMO_Compiled_Shader::cacheName(
      context(), caps, QStringLiteral("Test mode"), QString(), 2, quadVertexSource(), textureFragmentSource()));
  // QFile::copy refuses to overwrite, so this also proves that the two sources have different
  // cache names.
  ASSERT_TRUE(QFile::copy(other, mine));

  LogCapture log;
  auto shader = build(false, QString(), 2, quadVertexSource(), textureFragmentSource());
  EXPECT_EQ(shader->status, 0);
  EXPECT_FALSE(log.contains(QStringLiteral("Loaded binary shader from ")));
  EXPECT_TRUE(log.contains(QStringLiteral("Compiling shader Test mode from source")));
  EXPECT_GE(shader->program->uniformLocation("texIN"), 0) << "the program of its own source";

  log.clear();
  // A further build shows that the foreign file was replaced and not just passed over: now the
  // program loads under the same name.
  auto again = build(false, QString(), 2, quadVertexSource(), textureFragmentSource());
  EXPECT_TRUE(log.contains(QStringLiteral("Loaded binary shader from ") + mine)) << "its own program, stored again";
  EXPECT_GE(again->program->uniformLocation("texIN"), 0);
}

TEST_F(CompiledShader, ARejectedCachedBinaryIsCompiledFromSourceAndStoredAgain) {
  initFuncs(true);
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  const QString name = KMO_Compiled_Shader::cacheName(context(), caps, QStringLiteral("Test mode"), QString(), 0,
                                                      quadVertexSource(), textureFragmentSource());
  ASSERT_TRUE(kmo_makeLocalDataFolder());
  QFile file(opengl_load_save_funcs_t::cacheFilePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Four words of 4 bytes, 16 in all. The length of 8 agrees with the two words of binary, so the
  // file is well formed and it is the content that gets rejected.
  const quint32 junk[4] = {1, 0xDEADBEEF, 0xDEADBEEF, 8};  // format, 8 bytes of binary, length
  file.write(reinterpret_cast<const char*>(junk), sizeof junk);
  file.close();

  LogCapture log;
  auto shader = build(false, QString(), 0, quadVertexSource(), textureFragmentSource());
  EXPECT_EQ(shader->status, 0);
  EXPECT_TRUE(log.contains(QStringLiteral("Compiling shader Test mode from source")));
  EXPECT_TRUE(log.contains(QStringLiteral("binary shader stored to")));
  EXPECT_GT(QFileInfo(file.fileName()).size(), qint64(sizeof junk));
}

}  // namespace
