// kmo_probe ui --bar run as a program under Xvfb: the main window started
// on a sample file at two widths; every bar item is listed, the items the
// bar always shows are shown at both, and the narrower window shows fewer
// of the items that are shown only when they fit.
#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/samples.h"

namespace {

struct bar_item_t {
  bool shown = false;
  int width = 0;
};

// The probe's items by name; empty when it failed.
QMap<QString, bar_item_t> runBar(int width, const QString& file, const QString& shot) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral("xvfb-run"), {"-a", "-s", "-screen 0 1920x1080x24", QStringLiteral(KMO_PROBE_PATH),
                                             "ui", "--bar", "--width", QString::number(width), "--shot", shot, file});
  QMap<QString, bar_item_t> items;
  if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return items;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() == 4 && words[0] == "item")
      items.insert(words[1], {words[2] == "shown", words[3].toInt()});
  }
  return items;
}

int shownCount(const QMap<QString, bar_item_t>& items) {
  int n = 0;
  for (const bar_item_t& item : items) n += item.shown ? 1 : 0;
  return n;
}

TEST(BarProbe, NarrowerWindowShowsFewerIfFitsItems) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  // The interface font stands in for a narrower one, so the bar's items
  // need a wider window than 1600 pixels to show the zoom beside the rest.
  const QMap<QString, bar_item_t> wide = runBar(1900, file, dir.filePath("a.png"));
  const QMap<QString, bar_item_t> narrow = runBar(900, file, dir.filePath("b.png"));
  ASSERT_EQ(wide.size(), 25);
  ASSERT_EQ(narrow.size(), 25);
  for (const char* name : {"sb_fileNavigation", "sb_fileName", "sb_imageSize", "sb_zoom", "sb_exposureControl",
                           "sb_WBPresets", "sb_WBTune", "sb_contrastCurve", "sb_multiwindowButtons",
                           "sb_statusBarButtons"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(wide[name].shown);
    EXPECT_GT(wide[name].width, 0);
  }
  for (const char* name : {"sb_exposureControl", "sb_WBPresets", "sb_WBTune", "sb_contrastCurve",
                           "sb_multiwindowButtons", "sb_statusBarButtons"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(narrow[name].shown) << "always shown";
  }
  for (const char* name : {"sb_OpenFile", "sb_folderName", "sb_ratingControl", "sb_labelControl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(wide[name].shown) << "hidden by default";
  }
  EXPECT_LT(shownCount(narrow), shownCount(wide));
  EXPECT_EQ(QImage(dir.filePath("a.png")).width(), 1900);
  EXPECT_EQ(QImage(dir.filePath("b.png")).width(), 900);
}

}  // namespace
