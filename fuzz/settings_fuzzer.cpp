// Fuzz driver of the settings store opened from a damaged file. Each input
// is the store's file as the program finds it at its start, in a settings
// folder of its own. The store is readied as the program's start readies it,
// then the preferences are loaded, saved and loaded twice more, as runs of
// the program would:
// - a file that is set aside must be kept byte for byte under the name the
//   store gives, and the store then starts empty; a file that is not set
//   aside must be left as it was; either way the store is the user's alone;
// - what the program saved it must read back as it saved it: the second and
//   third loads give the same preferences, and the integer and text
//   preferences of the first load survive its save.
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/input_budget.h"
#include "fuzz/qt_driver.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"

namespace {

// Inputs up to this length: a settings file is a few tens of kilobytes.
constexpr size_t kMaxBytes = 1 << 20;

QString g_root;

[[noreturn]] void settingsFault(const char* what) {
  std::fprintf(stderr, "SETTINGS FAULT: %s\n", what);
  std::abort();
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool privateFile(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

KMO_Prefs loaded() {
  KMO_Prefs prefs;
  prefs.loadPrefs_ex(8192);
  return prefs;
}

bool samePrefs(const KMO_Prefs& a, const KMO_Prefs& b, bool withFloats) {
  if (a.ints != b.ints || a.strings != b.strings || a.volumeSettings != b.volumeSettings) return false;
  if (!withFloats) return true;
  if (a.floats.keys() != b.floats.keys()) return false;
  for (auto it = a.floats.cbegin(); it != a.floats.cend(); ++it) {
    const float x = it.value(), y = b.floats.value(it.key());
    if (std::memcmp(&x, &y, sizeof x) != 0 && !(x != x && y != y)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kmo::fuzz::startQtCore("kmo_fuzz_settings");
  QCoreApplication::setOrganizationName(QString::fromLatin1(KMO_Settings::organizationName));
  QCoreApplication::setApplicationName(QString::fromLatin1(KMO_Settings::applicationName));
  g_root = QStringLiteral("/dev/shm/kmo_fuzz_settings_%1").arg(getpid());
  if (!QFileInfo(QStringLiteral("/dev/shm")).isDir()) g_root = QDir::tempPath() + g_root.mid(8);
  QDir(g_root).removeRecursively();
  std::atexit([] { QDir(g_root).removeRecursively(); });  // the scratch folders go with the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxBytes) return 0;
  // The file is read, then the store is loaded and saved three times over.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(8 * size), "a settings file readied and loaded");
  // A folder of its own for every input: the settings objects keep what they
  // read of a file by its name.
  static int serial = 0;
  QDir(g_root).removeRecursively();
  const QString config = g_root + QStringLiteral("/%1").arg(++serial);
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  const QString store = KMO_Settings::storeFile();
  if (!QFileInfo(store).absolutePath().startsWith(config)) settingsFault("the store is outside the input's folder");
  QDir().mkpath(QFileInfo(store).absolutePath());
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  {
    QFile f(store);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) settingsFault("the input cannot be written");
  }

  const QString aside = KMO_Settings::prepareStore();
  if (!aside.isEmpty()) {
    if (fileBytes(aside) != bytes) settingsFault("the file set aside is not the file as it was");
    if (!fileBytes(store).isEmpty()) settingsFault("the store does not start empty after its file was set aside");
  } else if (fileBytes(store) != bytes) {
    settingsFault("a file not set aside was changed");
  }
  if (!privateFile(store)) settingsFault("the store is readable by others");

  const KMO_Prefs first = loaded();
  first.savePrefs();
  const KMO_Prefs second = loaded();
  if (!samePrefs(first, second, false)) settingsFault("the first load's preferences do not survive its save");
  second.savePrefs();
  const KMO_Prefs third = loaded();
  if (!samePrefs(second, third, true)) settingsFault("saved preferences read back otherwise");
  if (!privateFile(store)) settingsFault("the saved store is readable by others");
  return 0;
}
