#pragma once
// The built-in catalogue of known image programs, the search for the ones
// installed, and the identification of a slot's program against it.
// Besides the catalogue's bundles, the desktop's application entries name
// the installed programs that open images; each such program is a family
// of its own. The catalogue's root folder, the entry folders, the program
// search path and the test that a path is an application are settable, so
// tests lay out fake ones; on the system there is no catalogue root, the
// entries come from the XDG data folders, programs are found through PATH
// and an application is an executable file.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "fileops/base/ext_existing_prog_info.h"
#include "fileops/base/ext_found_prog_info.h"

struct kmo_program_row_t {
  const char* family;       // groups the versions of one product
  const char* bundle;       // relative to the catalogue root
  const char* displayName;
  int version;              // within a family, larger is newer
};

// The catalogue, newest first within each family; the first match wins.
extern const kmo_program_row_t kmo_program_list[];
extern const int kmo_program_list_size;

struct kmo_program_catalogue_env_t {
  QString root;  // empty: no catalogue root
  std::function<bool(const QString& path)> isApplication;
  QStringList applicationFolders;  // folders of application entries, first counts most
  QStringList searchPath;          // where bare program names are looked up
};

// The system's environment, from XDG_DATA_HOME, XDG_DATA_DIRS, HOME and PATH.
kmo_program_catalogue_env_t systemProgramCatalogueEnv();

// The environment in use, and a replacement that returns the previous one.
const kmo_program_catalogue_env_t& programCatalogueEnv();
kmo_program_catalogue_env_t setProgramCatalogueEnv(const kmo_program_catalogue_env_t& env);
// The default application test: an executable file.
bool isExecutableFile(const QString& path);

// The installed catalogue applications, the newest of each family, in
// catalogue order.
QList<extFoundProgInfo_t> findPrograms();
// Identifies one slot value (placeholders are not expanded).
extExistingProgInfo_t getProgInfo(const QString& value);
// One row per slot value (slot 1 first), trailing empty slots removed.
QList<extExistingProgInfo_t> programListFromValues(const QStringList& values);
// Offers each row a found program of its own family and, with addNew, the
// remaining found programs in empty slots or as appended rows.
void mergeFoundPrograms(QList<extExistingProgInfo_t>& list, const QList<extFoundProgInfo_t>& found, bool addNew);
