/*
 * Checks the on-disk cache of linked shader programs kept by opengl_load_save_funcs_t. A cache
 * file holds a 4-byte format, the driver's binary, a 32-byte digest of the sources and a 4-byte
 * length covering binary and digest. The tests either write such files by hand with one thing
 * wrong or let saveShaderToBinary() write them, then see what loadShaderFromBinary() does. Loading
 * checks size and digest before the driver gets the binary; files failing there stay on disk,
 * while one the driver rejects is deleted. init() must run first, and the tests that need the
 * driver's entry points skip where it lacks them.
 */
#include "render/opengl_load_save_funcs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "render/kmo_compiled_shader.h"
#include "tests/render/gl/render_gl_fixture.h"
#include "tests/render/gl/shader_sources.h"
#include "tests/support/log_capture.h"

namespace {

using kmo::test::RenderGLTest;

// The digest the tests store their programs with.
const QByteArray kDigest = opengl_load_save_funcs_t::sourceDigest(QStringLiteral("test program"));

// A cache file: format, `payload` (the driver's binary and the digest),
// `storedLength`.
QByteArray cacheBytes(quint32 format, const QByteArray& payload, quint32 storedLength) {
  // Both numbers are copied in the machine's own byte order, which is also how the round-trip test
  // reads the length back. The length is a separate argument so that a test can store one that
  // disagrees with the payload.
  QByteArray bytes(reinterpret_cast<const char*>(&format), 4);
  bytes += payload;
  bytes += QByteArray(reinterpret_cast<const char*>(&storedLength), 4);
  return bytes;
}

// Links the textured-quad program of the tests with `prologue`.
bool linkQuadProgram(QOpenGLShaderProgram& program, const QString& prologue) {
  // Both stages get the same prologue in front, since a #version line has to open the source. The
  // first step to fail ends the chain and makes the result false.
  return program.addShaderFromSourceCode(QOpenGLShader::Vertex, prologue + kmo::test::quadVertexSource()) &&
         program.addShaderFromSourceCode(QOpenGLShader::Fragment, prologue + kmo::test::textureFragmentSource()) &&
         program.link();
}

// Returns void because ASSERT_TRUE needs that in a helper. A failed open leaves only this
// function, and the calling test goes on with the failure recorded. The file is closed, and so
// flushed, when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ProgramBinaryCache : public RenderGLTest {
 protected:
  void SetUp() override {
    RenderGLTest::SetUp();
    // A fatal failure inside the base SetUp() returns only from that function, so it has to be
    // checked here before more setup is built on it.
    if (HasFatalFailure()) return;
    // QFile does not create missing folders, so writeFile() depends on this one being there.
    ASSERT_TRUE(kmo_makeLocalDataFolder());
    program = std::make_unique<QOpenGLShaderProgram>();
    // Creates the GL program object but links nothing: the load tests need an object to fill, and
    // the unlinked-save test relies on this state.
    program->create();
  }
  void TearDown() override {
    // Destroying the program frees a GL object, so it goes before the base fixture tears down what
    // it set up.
    program.reset();
    RenderGLTest::TearDown();
  }
  std::unique_ptr<QOpenGLShaderProgram> program;
  // Passed to each load and save. An ignored file must leave it empty; a cache file that cannot be
  // opened for writing adds a message.
  QStringList errors;
};

TEST(ProgramBinaryCacheNames, ContextSignatureFollowsEverySetting) {
  // Every setting has to change the number. From the first row to the second only compatibility
  // goes from 0 to 1, and the factor rises from 183276 to 198713; from the second to the fourth
  // only `desktop` differs, and the multiplier halves from 8192 to 4096. The largest sum, in the
  // third row, is about 1.63 billion and still fits a signed 32-bit int.
  const struct {
    bool es;
    int graphicsMode, compatibility;
    bool desktop;
    int signature;
  } cases[] = {
      {false, 2, 0, true, 2097297 + 256 + 183276 * 8192},
      {false, 2, 1, true, 2097297 + 256 + 198713 * 8192},
      {false, 2, 3, true, 2097297 + 256 + 198715 * 8192},
      {false, 2, 1, false, 2097297 + 256 + 198713 * 4096},
      {true, 4, 0, false, 2097297 + 1 + 512 + 183276 * 4096},
  };
  for (const auto& c : cases)
    EXPECT_EQ(opengl_load_save_funcs_t::contextSignature(c.es, c.graphicsMode, c.compatibility, c.desktop),
              c.signature)
        << c.compatibility << " " << c.desktop;
}

TEST_F(ProgramBinaryCache, InitOnceLooksUpOnlyTheRequestedEntryPoints) {
  // With no flags requested init() still counts as done, but looks up no entry point, so
  // programBinary stays null and usable() is false.
  funcs.init(context(), 0);
  EXPECT_TRUE(funcs.initialised);
  EXPECT_FALSE(funcs.usable());
  EXPECT_EQ(funcs.programBinary, nullptr);
  // Asks for both program-binary bits after the record is already initialised; flags staying 0
  // shows that the first call decides.
  funcs.init(context(), 1 | 2);
  EXPECT_EQ(funcs.flags, 0u) << "a second init changes nothing";
  EXPECT_FALSE(funcs.usable());
  EXPECT_EQ(opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("shaderabc")),
            QDir(kmo_localDataFolder()).filePath(QStringLiteral("shaderabc.bin")));
}

TEST_F(ProgramBinaryCache, ShortAndInconsistentFilesAreIgnoredAndKept) {
  initFuncs(true);
  if (!funcs.usable()) GTEST_SKIP() << "the driver has no program-binary entry points";
  const QString eight = opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("eight"));
  // Format and length only, 8 bytes with a stored length of 0: the sizes agree, yet there is no
  // room for a digest or a binary.
  writeFile(eight, cacheBytes(1, QByteArray(), 0));
  EXPECT_FALSE(funcs.loadShaderFromBinary(context(), program.get(), QStringLiteral("eight"), kDigest, errors));
  EXPECT_TRUE(QFileInfo::exists(eight));

  const QString offByOne = opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("offbyone"));
  // The payload is 16 + 32 = 48 bytes but the stored length says 47. The file has 56 bytes where
  // 47 + 8 = 55 would be expected, so it is refused.
  writeFile(offByOne, cacheBytes(1, QByteArray(16, 'x') + kDigest, 15 + 32));
  EXPECT_FALSE(funcs.loadShaderFromBinary(context(), program.get(), QStringLiteral("offbyone"), kDigest, errors));
  EXPECT_TRUE(QFileInfo::exists(offByOne)) << "the next save replaces it";
  // A file that does not exist is an ordinary cache miss: false, with no error message.
  EXPECT_FALSE(funcs.loadShaderFromBinary(context(), program.get(), QStringLiteral("missing"), kDigest, errors));
  EXPECT_TRUE(errors.isEmpty());
}

// A file of the right size made from other sources, or holding no binary
// before its digest, is ignored and kept (the next save replaces it): its
// program would draw something else. A program that was never linked has
// no binary to save, and no file is written.
TEST_F(ProgramBinaryCache, FilesOfOtherSourcesAreIgnoredAndUnlinkedProgramsAreNotSaved) {
  initFuncs(true);
  if (!funcs.usable()) GTEST_SKIP() << "the driver has no program-binary entry points";
  LogCapture log;
  const QByteArray other = opengl_load_save_funcs_t::sourceDigest(QStringLiteral("another program"));
  ASSERT_NE(other, kDigest);
  // Both files have a correct length, so only the digest check can stop them. "digestonly" has a
  // 32-byte payload that is the right digest with nothing before it, and it is refused with the
  // same log message as a foreign digest.
  const struct {
    const char* name;
    QByteArray payload;
    bool logged;
  } cases[] = {
      {"othersources", QByteArray(16, 'x') + other, true},
      {"digestonly", kDigest, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const QString path = opengl_load_save_funcs_t::cacheFilePath(QString::fromLatin1(c.name));
    writeFile(path, cacheBytes(1, c.payload, quint32(c.payload.size())));
    EXPECT_FALSE(funcs.loadShaderFromBinary(context(), program.get(), QString::fromLatin1(c.name), kDigest, errors));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(log.contains(QStringLiteral("Binary shader made from other sources ignored:")), c.logged);
    EXPECT_FALSE(log.contains(QStringLiteral("OpenGL Error"))) << "the driver never saw it";
  }
  EXPECT_TRUE(errors.isEmpty());

  // `program` was created in SetUp() and the refused loads above gave it no binary, so it is still
  // unlinked here.
  EXPECT_FALSE(funcs.saveShaderToBinary(context(), program.get(), QStringLiteral("unlinked"), kDigest, errors));
  EXPECT_FALSE(QFileInfo::exists(opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("unlinked"))));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ProgramBinaryCache, ABinaryTheDriverRejectsIsDeleted) {
  initFuncs(true);
  if (!funcs.usable()) GTEST_SKIP() << "the driver has no program-binary entry points";
  LogCapture log;
  const QString path = opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("nine"));
  // One byte of binary plus the correct digest: 33 bytes of payload with a matching length. It
  // passes the size and digest checks, so the refusal has to come from the driver.
  writeFile(path, cacheBytes(1, QByteArray(1, 'x') + kDigest, 1 + 32));
  EXPECT_FALSE(funcs.loadShaderFromBinary(context(), program.get(), QStringLiteral("nine"), kDigest, errors));
  EXPECT_FALSE(QFileInfo::exists(path));
  // Drivers differ in how they refuse: some raise a GL error when given the binary, others only
  // report a failed link. Either message will do.
  EXPECT_TRUE(log.contains(QStringLiteral("OpenGL Error at loading shader binary:")) ||
              log.contains(QStringLiteral("Cannot link binary shader from file")));
}

TEST_F(ProgramBinaryCache, SavingCreatesTheLocalDataFolderOwnerOnly) {
  // Undoes the folder made in SetUp(), so that the save itself has to create it.
  QDir(kmo_localDataFolder()).removeRecursively();
  initFuncs(true);
  ASSERT_TRUE(linkQuadProgram(*program, caps.prologue));
  // The result is not checked, as this test does not skip on drivers without a binary format; only
  // the folder matters here.
  funcs.saveShaderToBinary(context(), program.get(), QStringLiteral("owner"), kDigest, errors);
  const QFileInfo folder(kmo_localDataFolder());
  ASSERT_TRUE(folder.isDir());
  // Keeps just the group and other bits and expects none of them set. The owner's own bits are not
  // looked at.
  EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
}

// A linked program whose cache cannot be written is not stored, and the
// call says so: when the program's data folder cannot be made (a file
// stands where its parent folder goes), and when the folder takes no files.
TEST_F(ProgramBinaryCache, ALinkedProgramIsNotStoredWhereNoFileCanBeWritten) {
  initFuncs(true);
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  ASSERT_TRUE(linkQuadProgram(*program, caps.prologue));
  const QString folder = kmo_localDataFolder();
  const QString parent = QFileInfo(folder).absolutePath();
  // `block` makes the folder unusable and `unblock` undoes it. A null `log` means the log is not
  // checked; a null `error` means the error list must stay empty. A folder that cannot be made is
  // reported in the log, a file that cannot be opened in the error list.
  const struct {
    const char* name;
    std::function<void()> block, unblock;
    const char* log;
    const char* error;
  } cases[] = {
      {"a file where the parent folder goes",
       [&] {
         // The folder lies inside `parent`, so both go. A plain file then takes the parent's path,
         // and no folder can be created beneath it.
         QDir(parent).removeRecursively();
         writeFile(parent, "not a folder");
       },
       [&] { QFile::remove(parent); }, "Cannot create program Data folder", nullptr},
      {"a folder that takes no files",
       [&] {
         // The real folder must go first, because a link cannot be made over an existing name. The
         // link to /proc looks like a folder that is already there, so creating it is no obstacle,
         // but no file can be created in it.
         QDir(folder).removeRecursively();
         ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), folder));
       },
       [&] { QFile::remove(folder); }, nullptr, "Error opening file for shader store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    errors.clear();
    c.block();
    EXPECT_FALSE(funcs.saveShaderToBinary(context(), program.get(), QStringLiteral("unwritable"), kDigest, errors));
    EXPECT_FALSE(QFileInfo::exists(opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("unwritable"))));
    if (c.log) EXPECT_TRUE(log.contains(QLatin1String(c.log))) << log.lines().join('\n').toStdString();
    if (c.error)
      EXPECT_TRUE(errors.contains(QLatin1String(c.error))) << errors.join('\n').toStdString();
    else
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The checks above do not end the test when they fail, so the block is always lifted. The
    // folder is then made again, so that the next case starts from the usual state.
    c.unblock();
    ASSERT_TRUE(kmo_makeLocalDataFolder());
  }
}

TEST_F(ProgramBinaryCache, ALinkedProgramRoundTripsThroughItsFile) {
  initFuncs(true);
  if (!funcs.usable() || programBinaryFormats() < 1)
    GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  ASSERT_TRUE(linkQuadProgram(*program, caps.prologue));
  ASSERT_TRUE(funcs.saveShaderToBinary(context(), program.get(), QStringLiteral("roundtrip"), kDigest, errors));
  QFile file(opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("roundtrip")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  quint32 length = 0;
  // The length sits in the last four bytes; memcpy reads it from there whatever the alignment.
  std::memcpy(&length, bytes.constData() + bytes.size() - 4, 4);
  // The 8 extra bytes are the format in front and the length itself at the end, neither of which
  // the length counts.
  EXPECT_EQ(qint64(bytes.size()), qint64(length) + 8);
  EXPECT_EQ(bytes.mid(bytes.size() - 4 - 32, 32), kDigest) << "the digest closes the payload";

  // Asked for by the owner of another program: not used, and kept for the
  // owner's save to replace.
  QOpenGLShaderProgram other;
  other.create();
  EXPECT_FALSE(funcs.loadShaderFromBinary(context(), &other, QStringLiteral("roundtrip"),
                                          opengl_load_save_funcs_t::sourceDigest(QStringLiteral("other")), errors));
  EXPECT_TRUE(file.exists());

  LogCapture log;
  QOpenGLShaderProgram loaded;
  loaded.create();
  EXPECT_TRUE(funcs.loadShaderFromBinary(context(), &loaded, QStringLiteral("roundtrip"), kDigest, errors));
  EXPECT_TRUE(log.contains(QStringLiteral("Loaded binary shader from ")));
  // Qt returns -1 for a program it does not regard as linked, so a valid location shows that the
  // loaded binary is usable and not just accepted.
  EXPECT_GE(loaded.attributeLocation("vertex"), 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// On OpenGL ES the cache goes through the ES entry points: a program
// stored there loads back into a new program of the same context.
TEST(ProgramBinaryCacheES, ALinkedProgramRoundTripsThroughTheESEntryPoints) {
  kmo::test::GLESContext esContext;
  if (!esContext.makeCurrent()) GTEST_SKIP() << "no OpenGL ES context here";
  QOpenGLContext& es = esContext.context();
  opengl_caps_t caps(KMO_GraphicsOpenGL);
  caps.init(&es, es.functions());
  GLint formats = 0;
  es.functions()->glGetIntegerv(0x87FE /* GL_NUM_PROGRAM_BINARY_FORMATS */, &formats);
  // Having the extension is not enough: a driver may offer it with zero formats, and then nothing
  // can be stored.
  if (!(caps.extensionFlags & opengl_caps_t::ExtOesProgramBinary) || formats < 1) {
    // GTEST_SKIP returns from the test at once, so the context has to be released before it.
    es.doneCurrent();
    GTEST_SKIP() << "the ES context offers no program binaries";
  }
  // This test has no fixture behind it, so it makes the data folder itself and uses its own caps,
  // funcs and error list.
  ASSERT_TRUE(kmo_makeLocalDataFolder());
  opengl_load_save_funcs_t funcs;
  funcs.init(&es, caps.extensionFlags);
  EXPECT_TRUE(funcs.esUsable());
  QStringList errors;
  QOpenGLShaderProgram program;
  ASSERT_TRUE(linkQuadProgram(program, caps.prologue));
  EXPECT_TRUE(funcs.saveShaderToBinary(&es, &program, QStringLiteral("es-roundtrip"), kDigest, errors));
  EXPECT_TRUE(QFileInfo::exists(opengl_load_save_funcs_t::cacheFilePath(QStringLiteral("es-roundtrip"))));

  LogCapture log;
  QOpenGLShaderProgram loaded;
  loaded.create();
  EXPECT_TRUE(funcs.loadShaderFromBinary(&es, &loaded, QStringLiteral("es-roundtrip"), kDigest, errors));
  EXPECT_TRUE(log.contains(QStringLiteral("Loaded binary shader from ")));
  EXPECT_GE(loaded.attributeLocation("vertex"), 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  es.doneCurrent();
}

}  // namespace
