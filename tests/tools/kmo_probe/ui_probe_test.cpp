// kmo_probe ui --menus run as a program on the offscreen platform: the main
// window's menu bar over fresh settings, compared line by line with the
// menu tree kept beside this test.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <algorithm>

namespace {

QStringList lines(const QByteArray& text) {
  QStringList out = QString::fromUtf8(text).split(QLatin1Char('\n'));
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

TEST(UiProbe, MenuTreeMatchesTheKeptTree) {
  QFile golden(QStringLiteral(KMO_MENU_TREE_GOLDEN));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QStringList expected = lines(golden.readAll());
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), {"ui", "--menus"});
  ASSERT_TRUE(process.waitForFinished(120000));
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(process.exitCode(), 0);
  const QStringList printed = lines(process.readAllStandardOutput());
  for (int i = 0; i < std::max(expected.size(), printed.size()); ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_EQ(printed.value(i), expected.value(i));
  }
}

}  // namespace
