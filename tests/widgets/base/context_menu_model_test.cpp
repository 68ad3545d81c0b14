// The file context menu built from a request of defaults, where only the
// registry texts are given: what a plain right click on one row shows, and
// what it shows once the row is among several checked files.
#include "widgets/base/context_menu_model.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

kmo_context_request_t plainRequest() {
  kmo_context_request_t r;
  r.path = QStringLiteral("/p/IMG_1.CR2");
  r.checkedCount = 3;
  r.actions[QStringLiteral("BatchMoveToFolder")].text = QStringLiteral("Move");
  r.actions[QStringLiteral("BatchCopyToFolder")].text = QStringLiteral("Copy");
  r.actions[QStringLiteral("ExternalProg1")].text = QStringLiteral("Viewer");
  r.actions[QStringLiteral("Batch_ExternalProg1")].text = QStringLiteral("Viewer all");
  return r;
}

// A row that is not itself checked gets the single-file menu even while
// other files are checked; registry actions made with defaults are shown
// and enabled.
TEST(ContextMenuModel, UncheckedRowAmongCheckedFilesGetsTheSingleFileMenu) {
  const kmo_context_menu_t menu = context_menu::build(plainRequest());
  EXPECT_TRUE(menu.shown);
  EXPECT_FALSE(menu.batch);
  EXPECT_EQ(menu.target, QStringLiteral("/p/IMG_1.CR2"));
  EXPECT_EQ(context_menu::describe(menu),
            QStringList({"\"IMG_1.CR2:\" disabled",
                         "----",
                         "> \"Move to\"",
                         "  \"Move\" [BatchMoveToFolder]",
                         "  ----",
                         "> \"Copy to\"",
                         "  \"Copy\" [BatchCopyToFolder]",
                         "  ----",
                         "----",
                         "\"Rename file\" [RenameFile]",
                         "----",
                         "\"Reveal file in file manager\" [OpenFileManager]",
                         "----",
                         "\"Reload file(s)\" [BatchRefreshFile]",
                         "----",
                         "> \"Run program\"",
                         "  \"Viewer\" [ExternalProg1]"}));
  // Every list id without a registry action is named once.
  EXPECT_EQ(menu.warnings.size(), 7 - 1 + 7 - 1 + 11 - 1);
  EXPECT_TRUE(menu.warnings.contains(QStringLiteral("Context menu builder: No BatchMoveToSubFolder in keyact.action_map")));
}

TEST(ContextMenuModel, CheckedRowAmongCheckedFilesGetsTheBatchMenu) {
  kmo_context_request_t r = plainRequest();
  r.checked = true;
  const kmo_context_menu_t menu = context_menu::build(r);
  EXPECT_TRUE(menu.batch);
  EXPECT_TRUE(menu.target.isEmpty());
  EXPECT_EQ(context_menu::describe(menu),
            QStringList({"\"Process 3 selected files:\" disabled",
                         "----",
                         "> \"Move to\"",
                         "  \"Move\" [BatchMoveToFolder]",
                         "  ----",
                         "> \"Copy to\"",
                         "  \"Copy\" [BatchCopyToFolder]",
                         "  ----",
                         "----",
                         "\"Rename files\" [BatchRenameFiles]",
                         "----",
                         "\"Reload file(s)\" [BatchRefreshFile]",
                         "----",
                         "> \"Run program\"",
                         "  \"Viewer all\" [Batch_ExternalProg1]"}));
}

// A file shown in the main view without XMP writing gets the rotation
// entries only where rotating without XMP is allowed; by default it is not.
TEST(ContextMenuModel, RotationWithoutXmpIsOfferedOnlyWhenAllowed) {
  kmo_context_request_t r = plainRequest();
  r.mainViewVisible = r.imageInMainView = true;
  r.actions[QStringLiteral("BatchRotate_90_CW")].text = QStringLiteral("Right");
  EXPECT_FALSE(context_menu::describe(context_menu::build(r)).contains(QStringLiteral("> \"Rotate\"")));
  r.allowRotationWOXMP = 1;
  const QStringList allowed = context_menu::describe(context_menu::build(r));
  EXPECT_TRUE(allowed.contains(QStringLiteral("> \"Rotate\""))) << allowed.join('\n').toStdString();
  EXPECT_TRUE(allowed.contains(QStringLiteral("  \"Right\" [BatchRotate_90_CW]"))) << allowed.join('\n').toStdString();
}

}  // namespace
