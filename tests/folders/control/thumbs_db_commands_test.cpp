// The thumbnail database's clearing over the real window: only after its
// question is agreed to.
#include "tests/folders/control/folders_window_fixture.h"

namespace folders_controller_test {

// The metadata rows of the thumbnail database in the folder, after `add`
// more were written into it; -1 when it cannot be read.
int databaseRows(const QString& folder, int add = 0) {
  QString file;
  {
    KMO_MD_ThumbCacheSQLWriter writer(0);
    file = writer.reopenDB(folder);
    writer.closeConnection();
  }
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      for (int i = 0; i < add; ++i)
        q.exec(QStringLiteral(
                   "INSERT INTO metadata (filekey, filesize, created, lastmod) VALUES ('k%1', 1, 2, 3)")
                   .arg(i));
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM metadata")) && q.next()) count = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("rows"));
  return count;
}

// Clearing the thumbnail database, on the command and when the thumbnails
// grew past what it stores: each asks with its own question and buttons,
// empties the database only when the user agrees, and asks nothing when no
// database is in use (or, after growing, none keeps thumbnails).
TEST_F(FoldersControllerTest, TheThumbnailDatabaseIsClearedOnlyAfterItsQuestionIsAgreedTo) {
  QTemporaryDir db;
  ASSERT_EQ(databaseRows(db.path(), 3), 3);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.strings[pref_key::p_ThumbnailDatabasePath] = db.path();
  KMO_ThumbsDBCommands* thumbsDB = &window.foldersController()->thumbsDB();
  const QString manualTitle = "Disk thumbnail cache cleanup",
                grownTitle = "Thumbnail size increased: stored database outdated";
  const struct {
    const char* what;
    void (KMO_ThumbsDBCommands::*command)();
    int use, thumbSize;
    QMessageBox::StandardButton answer;
    QString asked;    // the question's title, empty when none
    QString buttons;  // the texts of its buttons
    int rowsAfter;
  } cases[] = {
      {"manual, cancelled", &KMO_ThumbsDBCommands::clearThumbsDBManual, 1, 256, QMessageBox::Cancel,
       manualTitle, "&Yes|Cancel", 3},
      {"grown, kept", &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged, 1, 256, QMessageBox::Cancel,
       grownTitle, "Clear disk cache|Use resized thumbnails", 3},
      {"grown, no stored thumbnails", &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged, 1, 0, QMessageBox::Ok,
       "", "", 3},
      {"manual, no database", &KMO_ThumbsDBCommands::clearThumbsDBManual, 0, 256, QMessageBox::Yes, "", "",
       3},
      {"grown, no database", &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged, 0, 256, QMessageBox::Ok, "", "",
       3},
      {"grown, cleared", &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged, 1, 256, QMessageBox::Ok, grownTitle,
       "Clear disk cache|Use resized thumbnails", 0},
      {"manual, cleared", &KMO_ThumbsDBCommands::clearThumbsDBManual, 1, 256, QMessageBox::Yes, manualTitle,
       "&Yes|Cancel", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (databaseRows(db.path()) == 0) ASSERT_EQ(databaseRows(db.path(), 3), 3);
    prefs.ints[pref_key::p_ThumbnailDatabaseUse] = c.use;
    prefs.ints[pref_key::ThumbnailDatabaseThumbSize] = c.thumbSize;
    QString asked, buttons;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->windowTitle();
      QStringList texts;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      texts.sort();
      buttons = texts.join('|');
      if (QAbstractButton* b = box->button(c.answer))
        b->click();
      else
        box->reject();
    });
    answerer.start();
    (thumbsDB->*c.command)();
    answerer.stop();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(databaseRows(db.path()), c.rowsAfter);
  }
}

}  // namespace folders_controller_test
