/*
 * Finds installed image programs and relates them to the programs configured in the slots. Two
 * sources are used in turn: the fixed table, whose bundles are looked up below the environment's
 * root, and the desktop's application entries. findPrograms lists what is installed,
 * programListFromValues describes the configured slots through getProgInfo, and mergeFoundPrograms
 * joins both lists by family. The lookups share one process-wide environment, which
 * setProgramCatalogueEnv can replace.
 */
#include "fileops/base/external_program_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include "fileops/base/desktop_entries.h"

// Row order is the order of preference: findPrograms takes the first installed row of a family and
// skips the others. The version plays no part in that choice, and the numbers need not fall
// steadily: the longest family goes down to 2 and then continues with 15 to 10. Put a newer
// release above the older ones of its family. The strings are read as Latin-1, and a bundle may
// include subfolders.
const kmo_program_row_t kmo_program_list[] = {
    {"Tarnfield", "Tarnfield.app", "Tarnfield", 1},
    {"RawPhotoProcessor", "Raw Photo Processor 64.app", "Raw Photo Processor", 2},
    {"RawPhotoProcessor", "Raw Photo Processor.app", "Raw Photo Processor", 1},
    {"PhotoShop", "Adobe Photoshop 2024/Adobe Photoshop 2024.app", "Adobe Photoshop 2024", 2024},
    {"PhotoShop", "Adobe Photoshop 2023/Adobe Photoshop 2023.app", "Adobe Photoshop CC 2023", 2023},
    {"PhotoShop", "Adobe Photoshop 2022/Adobe Photoshop 2022.app", "Adobe Photoshop CC 2022", 2022},
    {"PhotoShop", "Adobe Photoshop 2021/Adobe Photoshop 2021.app", "Adobe Photoshop CC 2021", 2021},
    {"PhotoShop", "Adobe Photoshop 2020/Adobe Photoshop 2020.app", "Adobe Photoshop CC 2020", 2020},
    {"PhotoShop", "Adobe Photoshop CC 2019/Adobe Photoshop CC 2019.app", "Adobe Photoshop CC 2019", 2019},
    {"PhotoShop", "Adobe Photoshop CC 2018/Adobe Photoshop CC 2018.app", "Adobe Photoshop CC 2018", 2018},
    {"PhotoShop", "Adobe Photoshop CC 2017/Adobe Photoshop CC 2017.app", "Adobe Photoshop CC 2017", 2017},
    {"PhotoShop", "Adobe Photoshop CC 2015.5/Adobe Photoshop CC 2015.5.app", "Adobe Photoshop CC 2015.5", 2016},
    {"PhotoShop", "Adobe Photoshop CC 2015/Adobe Photoshop CC 2015.app", "Adobe Photoshop CC 2015", 2015},
    {"PhotoShop", "Adobe Photoshop CC 2014/Adobe Photoshop CC 2014.app", "Adobe Photoshop CC 2014", 2014},
    {"PhotoShop", "Adobe Photoshop CC/Adobe Photoshop CC.app", "Adobe Photoshop CC", 2013},
    {"PhotoShop", "Adobe Photoshop CS6/Adobe Photoshop CS6.app", "Adobe Photoshop CS6", 6},
    {"PhotoShop", "Adobe Photoshop CS5/Adobe Photoshop CS5.app", "Adobe Photoshop CS5", 5},
    {"PhotoShop", "Adobe Photoshop CS4/Adobe Photoshop CS4.app", "Adobe Photoshop CS4", 4},
    {"PhotoShop", "Adobe Photoshop CS3/Adobe Photoshop CS3.app", "Adobe Photoshop CS3", 3},
    {"PhotoShop", "Adobe Photoshop CS2/Adobe Photoshop CS2.app", "Adobe Photoshop CS2", 2},
    {"PhotoShop", "Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 15", 15},
    {"PhotoShop", "Adobe Photoshop Elements 14/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 14", 14},
    {"PhotoShop", "Adobe Photoshop Elements 13/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 13", 13},
    {"PhotoShop", "Adobe Photoshop Elements 12/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 12", 12},
    {"PhotoShop", "Adobe Photoshop Elements 11/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 11", 11},
    {"PhotoShop", "Adobe Photoshop Elements 10/Support Files/Adobe Photoshop Elements Editor.app",
     "Adobe Photoshop Elements 10", 10},
    {"Lightroom", "Adobe Lightroom Classic/Adobe Lightroom Classic.app", "Adobe Lightroom Classic", 9},
    {"Lightroom", "Adobe Lightroom Classic CC/Adobe Lightroom Classic CC.app", "Adobe Lightroom Classic CC", 8},
    {"Lightroom", "Adobe Lightroom/Adobe Lightroom.app", "Adobe Lightroom", 6},
    {"Lightroom", "Adobe Photoshop Lightroom 5.app", "Adobe Photoshop Lightroom 5", 5},
    {"Lightroom", "Adobe Photoshop Lightroom 4.app", "Adobe Photoshop Lightroom 4", 4},
    {"Lightroom", "Adobe Photoshop Lightroom 3.app", "Adobe Photoshop Lightroom 3", 3},
    {"Lightroom", "Adobe Photoshop Lightroom 2.app", "Adobe Photoshop Lightroom 2", 2},
    {"CaptureOne", "Capture One 22.app", "Phase One Capture One v22", 22},
    {"CaptureOne", "Capture One 21.app", "Phase One Capture One v21", 21},
    {"CaptureOne", "Capture One 20.app", "Phase One Capture One v20", 20},
    {"CaptureOne", "Capture One 12.app", "Phase One Capture One v12", 12},
    {"CaptureOne", "Capture One 11.app", "Phase One Capture One v11", 11},
    {"CaptureOne", "Capture One 10.app", "Phase One Capture One v10", 10},
    {"CaptureOne", "Capture One.app", "Phase One Capture One", 1},
    {"CaptureOne", "CaptureOne.app", "Phase One Capture One", 1},
    {"Aperture", "Aperture.app", "Apple Aperture", 1},
    {"DXOOptics", "DXOPhotoLab4.app", "DXO PhotoLab 4", 40},
    {"DXOOptics", "DXOPhotoLab3.app", "DXO PhotoLab 3", 30},
    {"DXOOptics", "DXOPhotoLab2.app", "DXO PhotoLab 2", 20},
    {"DXOOptics", "DXOPhotoLab11.app", "DXO PhotoLab", 12},
    {"DXOOptics", "DXOPhotoLab11.app", "DXO PhotoLab", 11},
    {"DXOOptics", "DXOOpticsPro10.app", "DXO Optics Pro", 10},
    {"DXOOptics", "DXOOpticsPro9.app", "DXO Optics Pro", 9},
    {"DXOOptics", "DXOOpticsPro8.app", "DXO Optics Pro", 8},
    {"DXOOptics", "DXOOpticsPro7.app", "DXO Optics Pro", 7},
    {"DXOOptics", "DXOOpticsPro6.app", "DXO Optics Pro", 6},
};
const int kmo_program_list_size = int(sizeof(kmo_program_list) / sizeof(kmo_program_list[0]));

namespace {

// Filled on first use, so later changes to XDG_DATA_HOME, XDG_DATA_DIRS or PATH have no effect
// until setProgramCatalogueEnv is called.
kmo_program_catalogue_env_t& env() {
  static kmo_program_catalogue_env_t e = systemProgramCatalogueEnv();
  return e;
}

// The catalogue path of a row, or empty without a root.
QString rowPath(const kmo_program_row_t& row) {
  const QString root = programCatalogueEnv().root;
  if (root.isEmpty()) return QString();
  return root + QLatin1Char('/') + QString::fromLatin1(row.bundle);
}

bool isApplication(const QString& path) {
  const auto& test = programCatalogueEnv().isApplication;
  // An environment without its own test falls back to the plain file check.
  return test ? test(path) : isExecutableFile(path);
}

// The installed programs that the desktop's entries say open images.
QList<kmo_image_program_t> imagePrograms() {
  const kmo_program_catalogue_env_t& e = programCatalogueEnv();
  if (e.applicationFolders.isEmpty()) return {};
  return kmo_findImagePrograms(e.applicationFolders, e.searchPath, isApplication);
}

}  // namespace

// Leaves root at its default; only the program test, the entry folders and the search path are
// set.
kmo_program_catalogue_env_t systemProgramCatalogueEnv() {
  kmo_program_catalogue_env_t e;
  e.isApplication = isExecutableFile;
  e.applicationFolders = kmo_applicationFolders(qEnvironmentVariable("XDG_DATA_HOME"),
                                                qEnvironmentVariable("XDG_DATA_DIRS"), QDir::homePath());
  e.searchPath = kmo_searchPathFolders(qEnvironmentVariable("PATH"));
  return e;
}

// The reference is to the one shared object, so its contents change when setProgramCatalogueEnv
// runs.
const kmo_program_catalogue_env_t& programCatalogueEnv() { return env(); }

// Hands back the replaced environment, so that a caller can restore it later with a second call.
kmo_program_catalogue_env_t setProgramCatalogueEnv(const kmo_program_catalogue_env_t& e) {
  kmo_program_catalogue_env_t previous = env();
  env() = e;
  return previous;
}

bool isExecutableFile(const QString& path) {
  const QFileInfo info(path);
  // The isFile test is needed because folders usually carry the execute permission too.
  return info.isFile() && info.isExecutable();
}

// Table rows come first, in table order, then entry programs in name order. Each family appears
// once in the result, which mergeFoundPrograms relies on for its count.
QList<extFoundProgInfo_t> findPrograms() {
  QList<extFoundProgInfo_t> found;
  QSet<QString> families;
  for (int i = 0; i < kmo_program_list_size; ++i) {
    const kmo_program_row_t& row = kmo_program_list[i];
    const QString family = QString::fromLatin1(row.family);
    // A family is marked only once a row of it is found, so a missing newer release lets the
    // search go on to the older rows.
    if (families.contains(family)) continue;
    const QString path = rowPath(row);
    if (path.isEmpty() || !isApplication(path)) continue;
    found.append({path, QString::fromLatin1(row.displayName), family, row.version});
    families.insert(family);
  }
  for (const kmo_image_program_t& program : imagePrograms()) {
    const bool listed = std::any_of(found.cbegin(), found.cend(),
                                    [&](const extFoundProgInfo_t& f) { return f.path == program.program; });
    // An entry is left out when the table already gave its path, or when its id equals a family
    // already present. Entry programs use their id as the family and 1 as the version.
    if (!listed && !families.contains(program.id)) {
      found.append({program.program, program.name, program.id, 1});
      families.insert(program.id);
    }
  }
  return found;
}

// The value may carry more text after a "|": "/usr/bin/view|-x" describes "/usr/bin/view". The
// table is tried first, then the desktop's entries; with no match the record keeps the file's base
// name, version 0 and an empty family.
extExistingProgInfo_t getProgInfo(const QString& value) {
  const QString path = value.contains(QLatin1Char('|')) ? value.split(QLatin1Char('|')).first() : value;
  const QFileInfo info(path);
  // Lower case on both sides makes the table comparison ignore case; the entry comparison further
  // down is exact.
  const QString lowerPath = info.absoluteFilePath().toLower();
  extExistingProgInfo_t record;
  record.path = path;
  record.name = info.completeBaseName();
  record.exists = !path.isEmpty() && isApplication(path);
  // Replaces the default of -1, which programListFromValues takes as the mark of an empty slot.
  record.version = 0;
  for (int i = 0; i < kmo_program_list_size; ++i) {
    const QString candidate = rowPath(kmo_program_list[i]);
    // A table match does not need the program to be installed: the record gets its name, family
    // and version even when exists is false.
    if (candidate.isEmpty() || candidate.toLower() != lowerPath) continue;
    record.name = QString::fromLatin1(kmo_program_list[i].displayName);
    record.version = kmo_program_list[i].version;
    record.family = QString::fromLatin1(kmo_program_list[i].family);
    return record;
  }
  if (record.exists) {
    // Entry programs have cleaned paths, so this one must be cleaned as well before the strings
    // are compared.
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    for (const kmo_image_program_t& program : imagePrograms()) {
      if (program.program != clean) continue;
      record.name = program.name;
      // The same family and version that findPrograms gives such a program, so that
      // mergeFoundPrograms can pair the two.
      record.family = program.id;
      record.version = 1;
      break;
    }
  }
  return record;
}

// A row's index equals its slot, so empty values in the middle keep a default record and only
// trailing ones are removed. The values "", "/usr/bin/view", "", "" give two rows, the first of
// them empty.
QList<extExistingProgInfo_t> programListFromValues(const QStringList& values) {
  QList<extExistingProgInfo_t> list;
  for (const QString& value : values)
    list.append(value.isEmpty() ? extExistingProgInfo_t() : getProgInfo(value));
  while (!list.isEmpty() && list.last().version < 0) list.removeLast();
  return list;
}

// Works in two passes: rows with a path first get the found program of their family as a
// candidate, then, if addNew is set, the programs left over get rows of their own. Versions and
// paths are not compared, so a candidate can be the very program the row already holds.
void mergeFoundPrograms(QList<extExistingProgInfo_t>& list, const QList<extFoundProgInfo_t>& found, bool addNew) {
  QList<int> freeRows;
  QSet<QString> taken;
  for (int i = 0; i < list.size(); ++i) {
    extExistingProgInfo_t& row = list[i];
    if (row.path.isEmpty()) {
      freeRows.append(i);
      continue;
    }
    for (const extFoundProgInfo_t& program : found) {
      if (program.family != row.family) continue;
      // Rows without a family get no candidate; an empty family on both sides is not a match.
      if (!program.family.isEmpty()) {
        row.replacementName = program.name;
        row.replacementPath = program.path;
        row.replacementVersion = program.version;
        // A set, so two rows of one family share the candidate and count once.
        taken.insert(program.family);
      }
      break;
    }
  }
  // With three programs found and two families taken one is left to add; with three taken there is
  // nothing to do.
  if (!addNew || found.size() <= taken.size()) return;
  for (const extFoundProgInfo_t& program : found) {
    if (taken.contains(program.family)) continue;
    // The path stays empty and the version -1: the slot has no program yet, only a candidate.
    extExistingProgInfo_t row;
    row.replacementName = program.name;
    row.replacementPath = program.path;
    row.replacementVersion = program.version;
    // Free rows are filled from the lowest index up before the list grows. Appending goes at the
    // end, so the collected indexes stay valid.
    if (!freeRows.isEmpty())
      list[freeRows.takeFirst()] = row;
    else
      list.append(row);
  }
}
