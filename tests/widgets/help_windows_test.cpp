/*
 * Checks the help windows against real files in temporary folders and real widgets. The shortcut
 * tests change a KMO_Shortcuts table in memory, have it written as HTML and read the page back as
 * text. The splash, scroll dialog and tips tests build a widget, drive it through its buttons,
 * signals or key events, and then read its public fields. Outside effects are caught on the way:
 * RecordingOpener collects the URLs, and a hook in kmoFileDialogs() answers in place of a save
 * dialog. That hook is shared by the whole program, so the test that sets it also clears it.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include "folders/file_dialogs.h"
#include "help/base/help_links.h"
#include "widgets/help_documents.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_tips.h"
#include "widgets/kmo_url_opener.h"
#include "tests/support/recording_url_opener.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// A file that can't be opened gives the same empty string as an empty file, so callers that need
// real content check for emptiness or for an expected beginning.
QString readUtf8(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

using kmo::test::RecordingOpener;

TEST(ShortcutsTable, WrittenToAPrivateFolderWithTitlesAndKeysEscaped) {
  const QString folder = private_help_folder();
  ASSERT_FALSE(folder.isEmpty());
  // Canonical paths resolve symbolic links, so a link that leads back to the shared temporary
  // folder would not pass as a separate one.
  EXPECT_NE(QDir(folder).canonicalPath(), QDir::temp().canonicalPath());
  // The mask keeps just the read and write bits of group and others. The result must be zero,
  // while the owner's bits don't matter here.
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(private_help_folder(), folder) << "one folder per run";

  KMO_Shortcuts shortcuts;
  const QString first = shortcuts.ids.first();
  // Chapter 0 with no needed features guarantees that this action is listed even though the table
  // is written with a feature mask of 0.
  shortcuts.items[first].helpChapter = 0;
  shortcuts.items[first].groupMask = 0;
  shortcuts.items[first].title = QStringLiteral("Label <Red> & Co");
  shortcuts.items[first].events = {KMO_UserEvent(QStringLiteral("Key:Ctrl+<")), KMO_UserEvent(QStringLiteral("Key:&"))};
  QString silent;  // a listed action without keys
  for (const QString& id : shortcuts.ids) {
    // The action must be one that the table will list, otherwise its "no shortcuts set" text could
    // not show up. A chapter below 0 or a needed feature would keep it out.
    if (id == first || shortcuts.items[id].helpChapter < 0 || shortcuts.items[id].groupMask != 0) continue;
    silent = id;
    break;
  }
  ASSERT_FALSE(silent.isEmpty());
  shortcuts.items[silent].events.clear();
  QString batchProgram;
  for (const QString& id : shortcuts.ids)
    if (shortcuts.items[id].helpChapter == 18 && shortcuts.items[id].groupMask == 0) batchProgram = id;

  QStringList asked;
  // The callback notes each id it is asked about and answers false. The checks below expect it to
  // be asked about a chapter 18 action, and that chapter then to vanish from the page.
  const QString path = writeShortcutsTable(folder, shortcuts, 0, [&](const QString& id) {
    asked << id;
    return false;
  });
  ASSERT_EQ(path, QDir(folder).filePath(QStringLiteral("kelmora-keys.html")));
  const QString html = readUtf8(path);
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(html.endsWith(QStringLiteral("</tbody></table>\n") + readUtf8(QStringLiteral(":/htmls/keytable-bottom-mac.html")) +
                            QStringLiteral("</body></html>\n")));
  // Both events end up in one cell as adjacent spans, without their "Key:" prefix: "Key:Ctrl+<"
  // becomes "Ctrl+&lt;" and "Key:&" becomes "&amp;".
  EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Label &lt;Red&gt; &amp; Co</td><td>"
                                           "<span class=\"key\">Ctrl+&lt;</span><span class=\"key\">&amp;</span>"
                                           "</td></tr>\n")))
      << html.toStdString().substr(0, 2000);
  EXPECT_TRUE(html.contains(QStringLiteral("<i>no shortcuts set</i>")));
  EXPECT_FALSE(html.contains(QStringLiteral("Red>"))) << "nothing unescaped";
  if (!batchProgram.isEmpty()) {
    EXPECT_TRUE(asked.contains(batchProgram));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>") + KMO_Shortcuts::helpChapters.at(18)))
        << "a chapter with nothing shown has no heading";
  }

  // The table is replaced on every run.
  shortcuts.items[first].title = QStringLiteral("Second run");
  // A null callback is accepted as well. The path is the same as before, so the old title must be
  // gone afterwards, not merely followed by the new one.
  writeShortcutsTable(folder, shortcuts, 0, nullptr);
  EXPECT_TRUE(readUtf8(path).contains(QStringLiteral("<tr><td>Second run</td>")));
  EXPECT_FALSE(readUtf8(path).contains(QStringLiteral("Label &lt;Red")));

  // The folder does not exist and is not created for the caller; the failure is reported as an
  // empty path.
  EXPECT_TRUE(writeShortcutsTable(QDir(folder).filePath(QStringLiteral("missing/sub")), shortcuts, 0, nullptr).isEmpty());
}

// An action is listed under its chapter when its chapter is one of the help
// chapters and all the features it needs are on; the chapters follow in
// their own order whatever the order of the actions.
TEST(ShortcutsTable, ListsActionsOfKnownChaptersWhoseFeaturesAreOn) {
  KMO_Shortcuts shortcuts;
  // Taking every action out of the chapters first leaves only the cases below in the table, which
  // makes the heading count at the end exact: chapters 0, 1, 2 and the last one give four.
  for (const QString& id : shortcuts.ids) shortcuts.items[id].helpChapter = -1;
  const int chapters = KMO_Shortcuts::helpChapters.size();
  // The last chapter comes before the first on purpose, so that rows written in action order would
  // fail the order checks. The table is written with features 0x3: a mask of 0x3 is fully covered,
  // while 0x5 also needs bit 0x4 and is left out although bit 0x1 is on.
  const struct {
    const char* title;
    int chapter;
    unsigned groupMask;
    bool listed;
  } cases[] = {
      {"Past the last chapter", chapters, 0u, false},
      {"In the last chapter", chapters - 1, 0u, true},
      {"Without a chapter", -1, 0u, false},
      {"In the first chapter", 0, 0u, true},
      {"Needs a feature that is on", 1, 0x1u, true},
      {"Needs both features that are on", 2, 0x3u, true},
      {"Needs one feature that is off", 3, 0x5u, false},
  };
  // Each case takes over one existing action by its position, so there must be at least as many
  // ids as cases before ids.at() is used.
  ASSERT_GE(shortcuts.ids.size(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    KMO_ShortcutItem& item = shortcuts.items[shortcuts.ids.at(int(i))];
    item.title = QString::fromLatin1(cases[i].title);
    item.helpChapter = cases[i].chapter;
    item.groupMask = cases[i].groupMask;
  }
  QTemporaryDir dir;
  const QString html = readUtf8(writeShortcutsTable(dir.path(), shortcuts, 0x3u, nullptr));
  ASSERT_FALSE(html.isEmpty());
  for (const auto& c : cases)
    EXPECT_EQ(html.contains(QStringLiteral("<tr><td>%1</td>").arg(QLatin1String(c.title))), c.listed) << c.title;
  const int first = html.indexOf(QStringLiteral("<tr><td>In the first chapter</td>"));
  const int oneFeature = html.indexOf(QStringLiteral("<tr><td>Needs a feature that is on</td>"));
  const int last = html.indexOf(QStringLiteral("<tr><td>In the last chapter</td>"));
  EXPECT_LT(first, oneFeature);
  EXPECT_LT(oneFeature, last);
  // Each listed chapter has one heading; those without actions have none.
  EXPECT_EQ(html.count(QStringLiteral("<tr><td colspan=2 align=center")), 4);
}

TEST(HelpDocuments, OpenedOnlyWhenReadable) {
  // The opener has to exist before the first call so that a request made by mistake for the
  // missing file would be recorded too.
  RecordingOpener opener;
  QTemporaryDir folder;
  EXPECT_FALSE(open_help_document(QDir(folder.path()), QStringLiteral("Kelmora2-Manual.pdf")));
  QFile manual(QDir(folder.path()).filePath(QStringLiteral("Kelmora2-Manual.pdf")));
  // Opening for writing creates the file. It stays empty, so the test relies on the file being
  // readable and not on its content.
  ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
  manual.close();
  EXPECT_TRUE(open_help_document(QDir(folder.path()), QStringLiteral("Kelmora2-Manual.pdf")));
  // One recorded URL for two calls shows that the first call, made before the file existed, asked
  // for nothing to be opened.
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(opener.opened.first(), QUrl::fromLocalFile(manual.fileName()));
}

// Only the Window role of the Active group is set; the other groups and roles keep their default
// colours.
QPalette windowColour(const QColor& colour) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Window, colour);
  return palette;
}

TEST(Splash, LightnessBoundaryVersionLineAndHttpsLink) {
  KMO_splash splash(14, 2, false, true, windowColour(Qt::white), nullptr);
  // The three values surround the boundary: 161 and 162 must not give the light icon, 163 must.
  for (int grey : {161, 162, 163}) {
    // An even grey's lightness is its value.
    LogCapture log;
    // The same splash is restyled each time, so each pass also shows that the choice of the
    // previous grey is replaced. The log capture is new in each pass and holds no earlier message.
    splash.setpix(windowColour(QColor(grey, grey, grey)));
    const bool light = grey > 162;
    EXPECT_EQ(log.contains(QStringLiteral("Using light icon for splash")), light) << grey;
    EXPECT_EQ(splash.styleSheet().contains(QStringLiteral("black")), light) << grey;
  }
  EXPECT_LE(splash.width(), 520);
  const QString info = splash.infoLabel->text();
  EXPECT_TRUE(info.contains(QStringLiteral("(x64-") + KMO_splash::backendName(2) + QStringLiteral(")")));
  EXPECT_TRUE(info.contains(QStringLiteral(
      "<a href=\"https://kelmora.corvid-llc.com?utm_source=program&amp;utm_medium=splash&amp;utm_campaign=KMO\">")));
  EXPECT_FALSE(info.contains(QStringLiteral("http:")));
  EXPECT_FALSE(splash.infoLabel->openExternalLinks()) << "links go through the program's opener";
  RecordingOpener opener;
  // Emitting the label's signal stands in for a click on the link, and the recorder receives the
  // URL.
  emit splash.infoLabel->linkActivated(QStringLiteral("https://kelmora.corvid-llc.com?utm_source=program"));
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(opener.opened.first().scheme(), QStringLiteral("https"));
}

// The splash is as wide as the screen allows and sixteen bold lines of the
// small dialog font above its logo's room high, fixed at that size; its
// Dismiss button stays narrow.
TEST(Splash, FixedAtTheWidthTheScreenAllowsAndSixteenBoldLinesHigh) {
  QFont bold(QStringLiteral("Tahoma"), 9);
  bold.setBold(true);
  // The font's height differs between machines, so the expected height is computed. With a line
  // height of 15 it would be 16 * 15 + 260 = 500.
  const int lines = 16 * QFontMetrics(bold).height() + 260;
  for (const bool dismiss : {false, true}) {
    SCOPED_TRACE(dismiss);
    KMO_splash splash(14, 2, false, dismiss, windowColour(Qt::white), nullptr);
    const QSize expected(splashWidth(QGuiApplication::primaryScreen()->geometry().width()), lines);
    EXPECT_EQ(splash.size(), expected);
    // Equal minimum and maximum sizes are what makes a widget's size fixed in Qt.
    EXPECT_EQ(splash.minimumSize(), expected);
    EXPECT_EQ(splash.maximumSize(), expected);
    EXPECT_EQ(splash.dismissButton->maximumWidth(), 100);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::SplashScreen));
  }
}

// The splash stands in the middle of the screen; Escape and the keypad's
// Enter close it as accepted, as its Dismiss button does; other keys leave
// it up.
TEST(Splash, CentredOnTheScreenAndClosedByEscapeKeypadEnterAndDismiss) {
  // A key of 0 marks the row that clicks the Dismiss button instead of sending a key press.
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
    bool withDismiss;  // without it, Enter has no default button to press
  } keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier, true, false},
              {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, false},
              {"Enter", Qt::Key_Enter, Qt::NoModifier, false, false},
              {"A", Qt::Key_A, Qt::NoModifier, false, true},
              {"dismiss", 0, Qt::NoModifier, true, true}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    KMO_splash splash(14, 2, false, k.withDismiss, windowColour(Qt::white), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centring is only meaningful if the splash fits on the screen; otherwise the halved
    // differences below would be zero or negative.
    ASSERT_TRUE(splash.width() < screen.width() && splash.height() < screen.height());
    EXPECT_EQ(splash.pos(), QPoint((screen.width() - splash.width()) / 2, (screen.height() - splash.height()) / 2));
    // A new QDialog's result is 0, which equals Rejected. Starting from -1 separates "never
    // closed" from both Rejected and Accepted.
    splash.setResult(-1);
    splash.show();
    ASSERT_TRUE(splash.dismissButton);
    // The button exists even when it was not asked for, and is then merely hidden. It stays the
    // default button, but QDialog lets Enter press only a visible one.
    EXPECT_EQ(splash.dismissButton->isVisible(), k.withDismiss);
    EXPECT_TRUE(splash.dismissButton->isDefault());
    if (k.key) {
      QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
      // sendEvent delivers the key directly and returns once it is handled, so neither keyboard
      // focus nor an event loop is needed before the checks.
      QApplication::sendEvent(&splash, &press);
    } else {
      splash.dismissButton->click();
    }
    EXPECT_EQ(splash.isVisible(), !k.closes);
    EXPECT_EQ(splash.result(), k.closes ? int(QDialog::Accepted) : -1);
  }
}

TEST(ScrollDialog, SavesUtf8WithAByteOrderMarkAndLineEnds) {
  QTemporaryDir folder;
  // Of the line break spellings in this text only the exact "<br/>" turns into a line feed.
  // "<BR>", "<br>" and the carriage return with line feed are saved unchanged.
  KMO_ScrollDialog dialog(QStringLiteral("Zoë<br/>two<BR>three<br>x\r\ny"), QStringLiteral("Debug log"), QString(),
                          nullptr, true, true, 450, 550);
  // ".txt" is appended when the chosen name has no suffix. "log.text" has one and is kept, while
  // "dot." ends in an empty one and becomes "dot..txt".
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"log", "log.txt"}, {"log.text", "log.text"}, {"dot.", "dot..txt"}};
  for (const auto& c : cases) {
    const QString chosen = QDir(folder.path()).filePath(QString::fromLatin1(c.chosen));
    // The hook refers to this pass's `chosen`, so it may only be called within the pass. The next
    // pass, or the cancelling hook after the loop, replaces it before SavePressed() runs again.
    kmoFileDialogs().saveFile = [&](QWidget*, const QString& caption, const QString&, const QString& filter,
                                    QFileDialog::Options) {
      EXPECT_EQ(caption, QStringLiteral("Save to text file"));
      EXPECT_EQ(filter, QStringLiteral("*.txt"));
      return chosen;
    };
    dialog.SavePressed();
    QFile saved(QDir(folder.path()).filePath(QString::fromLatin1(c.written)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.written;
    const QByteArray bytes = saved.readAll();
    // These three bytes are the UTF-8 byte order mark. The next check skips them with mid(3)
    // before decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << c.written;
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), QStringLiteral("Zoë\ntwo<BR>three<br>x\r\ny")) << c.written;
  }
  EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("log")))) << "the bare name is not written";
  // A cancelled dialog writes nothing.
  kmoFileDialogs().saveFile = [](QWidget*, const QString&, const QString&, const QString&, QFileDialog::Options) {
    // An empty path is how a cancelled file dialog answers.
    return QString();
  };
  const QString working = QDir::currentPath();
  // With the temporary folder as working directory, a file wrongly saved under a relative name
  // would land there and raise the count above the three files of the loop.
  QDir::setCurrent(folder.path());
  dialog.SavePressed();
  QDir::setCurrent(working);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  kmoFileDialogs().saveFile = nullptr;
}

// A PDF of `pages` pages, each filled with its own shade of grey.
QString makeTipsDocument(const QString& folder, int pages) {
  const QString path = QDir(folder).filePath(QStringLiteral("Kelmora-UsageTips.pdf"));
  QPdfWriter writer(path);
  // At 72 dots per inch one painter unit is one PDF point. The resolution is set before the
  // painter starts so that the page size it draws with agrees.
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int page = 0; page < pages; ++page) {
    // The writer already starts on a first page, so asking for a new one before page 0 would leave
    // a blank page in front.
    if (page > 0) writer.newPage();
    // Pages 0, 1 and 2 get greys 0, 40 and 80, which shownGrey() reads back to tell which page is
    // on view. Page indexes up to 6 stay within the colour range, at 240.
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), QColor(40 * page, 40 * page, 40 * page));
  }
  // Ending the painter completes the PDF, so the file is whole when the caller opens it.
  painter.end();
  return path;
}

QString makeIndex(const QString& folder, const QStringList& lines) {
  const QString path = QDir(folder).filePath(QStringLiteral("tips-index.txt"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(lines.join(QLatin1Char('\n')).toUtf8());
  return path;
}

// Samples the middle pixel, which lies on the page even if the page leaves margins inside the
// label's picture.
int shownGrey(const KMO_Tips& tips) {
  const QImage image = tips.pageLabel->pixmap(Qt::ReturnByValue).toImage();
  return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

TEST(Tips, ThreePagesAndTenTitlesListFourAndLastTipOpensTheLast) {
  QTemporaryDir folder;
  makeTipsDocument(folder.path(), 3);
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << QStringLiteral("Title number %1").arg(i);
  // After both insertions the index begins with title 1, the skipped line, "Sharpness" and title
  // 2. Three pages allow four titles, one more than the pages, so the list ends at title 3.
  lines.insert(1, QStringLiteral("Tip\tPage 7"));  // first field too short: skipped
  lines.insert(2, QStringLiteral("\tSharpness"));  // the empty first field is dropped
  // The start tip 60 lies past the end of the list and is brought back to the last one, index 3.
  KMO_Tips tips(true, 60, 0, QString(), nullptr);
  // Both paths must be set before the first show(), because that is when the document and the
  // index are read.
  tips.documentFolder = folder.path();
  tips.indexPath = makeIndex(folder.path(), lines);
  EXPECT_EQ(tips.document, nullptr) << "nothing is read before the first showing";
  tips.show();
  EXPECT_EQ(tips.pageCount, 3);
  EXPECT_EQ(tips.titles, (QStringList{"Title number 1", "Sharpness", "Title number 2", "Title number 3"}));
  EXPECT_EQ(tips.tipList->count(), 4);
  EXPECT_EQ(tips.tipList->currentIndex(), 3);
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: Title number 3"));
  EXPECT_EQ(shownGrey(tips), 80) << "title 3 shows the last page";
  EXPECT_EQ(tips.pageLabel->pixmap(Qt::ReturnByValue).size(), QSize(800, 600));

  // Tip i shows page i, limited to the last page: index 2 still gives grey 80, index 1 gives 40
  // and index 0 gives 0.
  tips.prevButton->click();
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: Title number 2"));
  EXPECT_EQ(shownGrey(tips), 80);
  tips.prevButton->click();
  EXPECT_EQ(shownGrey(tips), 40);
  tips.prevButton->click();
  EXPECT_EQ(shownGrey(tips), 0);
  EXPECT_FALSE(tips.prevButton->isEnabled());
  tips.prevButton->click();
  EXPECT_EQ(tips.tipList->currentIndex(), 0) << "nothing before the first tip";
  EXPECT_TRUE(tips.tipList->styleSheet().startsWith(QStringLiteral("QWidget {font-size: ")));

  // A later showing keeps the document and the current tip.
  tips.hide();
  // The pointer is kept to show that the second show() does not load the document again.
  QPdfDocument* document = tips.document;
  tips.show();
  EXPECT_EQ(tips.document, document);
  EXPECT_EQ(tips.tipList->currentIndex(), 0);
}

TEST(Tips, MissingDocumentListsOneTitleAndAMissingIndexNone) {
  QTemporaryDir folder;
  // A start tip below zero is brought up to the first one. Without a document there are 0 pages,
  // so the limit of one title more than the pages leaves just "First title".
  KMO_Tips tips(false, -4, 0, QString(), nullptr);
  tips.documentFolder = folder.path();
  tips.indexPath = makeIndex(folder.path(), {QStringLiteral("First title"), QStringLiteral("Second title")});
  tips.show();
  EXPECT_EQ(tips.pageCount, 0);
  EXPECT_EQ(tips.titles, QStringList{"First title"});
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: First title"));

  KMO_Tips empty(false, 0, 0, QString(), nullptr);
  empty.documentFolder = folder.path();
  empty.indexPath = QDir(folder.path()).filePath(QStringLiteral("none.txt"));
  empty.show();
  EXPECT_EQ(empty.tipList->count(), 0);
  // With no titles the combo box has no current entry, index -1, and the next button must not move
  // it.
  empty.nextButton->click();
  EXPECT_EQ(empty.tipList->currentIndex(), -1);
}

TEST(Tips, ShippedIndexHasFiftyTitles) {
  QTemporaryDir folder;
  // Fifty pages would allow 51 titles, so the page limit cuts nothing off and the count of 50
  // comes from the index itself. indexPath is left at its default here to have that index read.
  makeTipsDocument(folder.path(), 50);
  KMO_Tips tips(false, 60, 0, QString(), nullptr);
  tips.documentFolder = folder.path();
  tips.show();
  ASSERT_EQ(tips.titles.size(), 50);
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: Propagation to Sidecar Files"));
  EXPECT_EQ(tips.titles.first(), QStringLiteral("How to Customize Kelmora"));
}

}  // namespace
