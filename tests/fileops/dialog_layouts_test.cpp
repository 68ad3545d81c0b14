// The file operations' dialogs as they open, against the files kept in
// golden/layouts/: their controls, where each sits in its layout, what each
// shows, whether it is shown and enabled, and what the code sets on it
// beyond its value (focus, cursor, size limits, style, modality).
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>

#include "fileops/base/ext_existing_prog_info.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/kmo_ask_file_overwrite.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "fileops/kmo_move_warning.h"
#include "fileops/kmo_rename_dialog.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/rename_records.h"

namespace fileops_dialog_layouts_test {
namespace {

const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);

// One file with the plain controls, then several with the extended ones.
TEST(FileOpsDialogLayouts, TheRenameDialogForOneFileAndForSeveral) {
  const struct {
    const char* name;
    bool extended;
    int count;
  } cases[] = {{"rename-one-file", false, 1}, {"rename-several-extended", true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_RenameDialog dialog(nullptr);
    dialog.setupParams({"/Date/_/Name/", "trip_/Seq/"}, true, c.extended, false, false, QString());
    rename_source_t source;
    source.file.setFile(QStringLiteral("/p/IMG_0001.NEF"));
    dialog.setupData(source, {}, c.count, 1, 5);
    kmo::test::expectLayoutMatchesGolden(&dialog, goldenDir, QString::fromLatin1(c.name));
  }
}

// The overwrite question for one conflict and for a batch that may stop;
// the clearing's confirmation before and after "Yes, I'm sure".
TEST(FileOpsDialogLayouts, TheOverwriteAndClearingBoxes) {
  {
    KMO_AskFileOverwrite box(QStringLiteral("IMG_1.CR2"), QStringLiteral("/dest"), 1, 0x0, nullptr);
    kmo::test::expectLayoutMatchesGolden(&box, goldenDir, QStringLiteral("overwrite-one"));
  }
  {
    KMO_AskFileOverwrite box(QStringLiteral("IMG_1.CR2"), QStringLiteral("/dest"), 3, 0x260, nullptr);
    kmo::test::expectLayoutMatchesGolden(&box, goldenDir, QStringLiteral("overwrite-batch-read-only"));
  }
  ClearRejectedWarn box(QStringLiteral("/shots/_Rejected"), QStringLiteral("Clear _Rejected folder"),
                        {{QStringLiteral("RAW file"), 2}, {QStringLiteral("JPEG file"), 1}}, 3, nullptr);
  kmo::test::expectLayoutMatchesGolden(&box, goldenDir, QStringLiteral("clear-rejected-start"));
  ASSERT_NE(box.sureBox, nullptr);
  box.sureBox->setChecked(true);
  kmo::test::expectLayoutMatchesGolden(&box, goldenDir, QStringLiteral("clear-rejected-sure"));
}

// The move warning and the external programs' dialog in each of its modes.
TEST(FileOpsDialogLayouts, TheMoveWarningAndTheExternalProgramsDialog) {
  KMO_MoveWarning warning(QStringLiteral("Move files"), QStringLiteral("Move 3 files to /dest?"),
                          QMessageBox::Yes | QMessageBox::No, nullptr);
  kmo::test::expectLayoutMatchesGolden(&warning, goldenDir, QStringLiteral("move-warning"));

  extExistingProgInfo_t found;
  found.path = QStringLiteral("/A/CS6.app");
  found.name = QFileInfo(found.path).completeBaseName();
  found.exists = true;
  found.version = 6;
  found.replacementPath = QStringLiteral("/A/PS 2024.app");
  found.replacementName = QFileInfo(found.replacementPath).completeBaseName();
  found.replacementVersion = 2024;
  extExistingProgInfo_t empty;
  for (int mode : {2, 6, 13}) {
    SCOPED_TRACE(mode);
    KMO_ExternalProgsDialog dialog(QStringLiteral("External programs"), QStringLiteral("<h3>Found</h3>"),
                                   QStringLiteral("Footer"), {found, empty}, mode, nullptr);
    kmo::test::expectLayoutMatchesGolden(&dialog, goldenDir, QStringLiteral("external-programs-%1").arg(mode));
  }
}

}  // namespace
}  // namespace fileops_dialog_layouts_test
