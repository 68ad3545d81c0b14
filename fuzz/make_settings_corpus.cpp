// Writes the seed corpus of the settings store driver: stores saved by the
// program (fresh, with volume overrides and programs of the user's), a store
// of an older version with the keys later versions convert, values of every
// form the store reads (lists, byte arrays, escaped and quoted texts), and
// damaged files: cut, overwritten with zeros, random bytes, text without a
// group, a good group after garbage.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/kmo_volumesettings.h"

namespace {

QByteArray storeBytes() {
  QFile f(KMO_Settings::storeFile());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The store the program leaves after a run with these preferences.
QByteArray savedStore(const KMO_Prefs& prefs) {
  QFile::remove(KMO_Settings::storeFile());
  KMO_Settings::prepareStore();
  {
    KMO_Settings top("");
    top.setValue(QStringLiteral("LastRunVersion"), KMO_Prefs::savedPrefsVersion);
    top.setValue(QStringLiteral("LastRunWasClosed"), 1);
  }
  prefs.savePrefs();
  return storeBytes();
}

QByteArray pseudoRandom(int size, unsigned seed) {
  QByteArray out(size, '\0');
  for (int i = 0; i < size; i++) {
    seed = seed * 1103515245u + 12345u;
    out[i] = char(seed >> 16);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = kmo::fuzz::corpus_folder(argc, argv);
  if (folder.empty()) return 2;
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QString::fromLatin1(KMO_Settings::organizationName));
  QCoreApplication::setApplicationName(QString::fromLatin1(KMO_Settings::applicationName));

  std::vector<QByteArray> seeds;
  KMO_Prefs fresh;
  const QByteArray saved = savedStore(fresh);
  seeds.push_back(saved);

  KMO_Prefs used;
  KMO_VolumeSettings card;
  card.volume = QStringLiteral("/media/Fotos \u00e9t\u00e9 2024");
  card.override = true;
  card.filePrefetch = 3;
  card.thumbPrefetch = 40;
  used.volumeSettings << card;
  used.strings.insert(external_program_key(1), QStringLiteral("/usr/bin/editor \"%f\""));
  used.strings.insert(external_program_custom_label_string_key(1), QStringLiteral("Edit; then [keep] = yes"));
  used.floats[pref_key_t::fromStored(used.floats.firstKey())] = 2.125f;
  seeds.push_back(savedStore(used));

  // An older version's store, with the keys a newer one converts.
  seeds.push_back(QByteArray("[General]\nLastRunVersion=1069000\nLastRunWasClosed=0\n\n[Prefs]\n"
                             "UseDNGSDK=1\nDNGPreferLargestImage=true\nDoNotDecodeInternalJpeg=false\n"
                             "DecodeExternalJpeg=true\nForcedWindowUpdate=true\nToneCurve=4\n"
                             "AdobeBLEOverrideValue=0.75\nDefaultFileView=2\n"));
  // Values of every form the store reads.
  seeds.push_back(QByteArray("[Prefs]\nVolumeSpecificSettingsTable=L21lZGlh;2;30, Lw==;x;1, ;;, a;b\n"
                             "p_ThumbnailDatabasePath=@ByteArray(/home/u/\\xe9t\\xe9)\n"
                             "ExternalProg2=\"quoted, with a comma\"\n"
                             "oxs_ZoomStep=2147483647\nDebugLog=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n"
                             "Weird%20Key=1\n\\x1234=\\t\\n\n"));
  // Damaged files.
  seeds.push_back(saved.left(saved.size() / 2));
  QByteArray zeros = saved;
  zeros.replace(saved.size() / 3, saved.size() / 3, QByteArray(saved.size() / 3, '\0'));
  seeds.push_back(zeros);
  seeds.push_back(QByteArray(512, '\0'));
  seeds.push_back(pseudoRandom(700, 122));
  seeds.push_back(QByteArray("just some words\nkey=value\n"));
  seeds.push_back(QByteArray("garbage\x01\x02 line\n[Prefs]\nDebugLog=1\n", 33));
  seeds.push_back(QByteArray());

  for (size_t i = 0; i < seeds.size(); i++) {
    const std::vector<uint8_t> bytes(seeds[i].begin(), seeds[i].end());
    if (!kmo::fuzz::write_file(folder + "/seed-" + std::to_string(i), bytes)) return 1;
  }
  std::printf("%zu seed inputs in %s\n", seeds.size(), folder.c_str());
  return 0;
}
