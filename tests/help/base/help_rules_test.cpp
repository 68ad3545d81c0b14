/*
 * Holds the help rules that need no window against tables of inputs and results: reading an update
 * reply, judging and building web addresses, and working out the camera list and the sizes of the
 * splash and the news page. Both ends of an update check are covered: an empty query address for a
 * server without https or a host, and a refusal for such a download page. Each test passes plain
 * values and compares what comes back, so none depends on another.
 */
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include "help/base/help_links.h"
#include "help/base/update_query.h"
#include "help/base/update_reply.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// After the words UPDATES YES the rest of a line is read as pairs, so VERSION 2.1.0 URL page gives
// two entries. A line that does not start with exactly these two words adds nothing, which leaves
// an empty map rather than an error.
TEST(UpdateReply, GrammarTable) {
  using Map = QMap<QString, QString>;
  const struct {
    // A byte array with a given length, since a plain string would end at the zero byte: 17 bytes,
    // the zero and 17 more make the 35 below.
    QByteArray reply;
    Map map;
  } cases[] = {
      {"UPDATES YES VERSION 2.1.0 URL page", {{"VERSION", "2.1.0"}, {"URL", "page"}}},
      {"UPDATES YES URL", {}},                                  // a key without its value
      {"updates yes URL x", {}},                                // case counts
      {"UPDATES  YES URL x", {}},                               // two blanks make an empty word
      {"UPDATES YES URL x VERSION", {{"URL", "x"}}},            // an unpaired last word
      {"UPDATES YES URL a\nUPDATES YES URL b", {{"URL", "b"}}},  // a later line wins
      {"UPDATES YES URL x\r\n", {{"URL", "x\r"}}},              // nothing is trimmed
      {"<html>UPDATES YES URL x</html>", {}},
      {"UPDATES NO\n", {}},
      {"", {}},
      {QByteArray("UPDATES YES URL a\0UPDATES YES URL b", 35), {{"URL", "a"}}},  // read up to a zero byte
      {QByteArray("\0\nUPDATES YES URL b", 19), {}},  // a zero byte first: nothing is read
      {"noise\n\nUPDATES YES URL https://d.example/k%C3%A9 VERSION 3", {{"URL", "https://d.example/k%C3%A9"}, {"VERSION", "3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    EXPECT_EQ(parseDownloadUrl(c.reply), c.map);
  }
}

TEST(UpdateReply, OnlyHttpsDownloadPagesAreOpened) {
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://downloads.example.org/kelmora", true},
      {"HTTPS://downloads.example.org/", true},  // the scheme is read case-blind
      {"http://downloads.example.org/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://downloads.example.org/", false},
      {"downloads.example.org", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(update_page_allowed(QString::fromLatin1(c.address)), c.allowed) << c.address;
}

TEST(HelpLinks, SitePagesUseHttpsAndOtherIdsNone) {
  for (const char* id : {"KelmoraSite", "OnlineManual", "TechSupport"}) {
    const QUrl url = helpSiteUrl(QString::fromLatin1(id));
    EXPECT_EQ(url.scheme(), QStringLiteral("https")) << id;
    EXPECT_EQ(url.host(), QString::fromLatin1(kmo_site_host)) << id;
    EXPECT_TRUE(url.query().endsWith(QStringLiteral("&utm_campaign=KMO"))) << id;
  }
  EXPECT_EQ(helpSiteUrl(QStringLiteral("TechSupport")).path(), QStringLiteral("/contact/Technical-support"));
  EXPECT_EQ(helpSiteUrl(QStringLiteral("OnlineManual")).query(),
            QStringLiteral("utm_source=program&utm_medium=manual&utm_campaign=KMO"));
  EXPECT_TRUE(helpSiteUrl(QStringLiteral("PDFManual")).isEmpty());
  // Each page whole.
  const struct {
    const char* id;
    const char* url;
  } pages[] = {
      {"KelmoraSite", "https://kelmora.corvid-llc.com/?utm_source=program&utm_medium=site&utm_campaign=KMO"},
      {"OnlineManual", "https://kelmora.corvid-llc.com/usermanual20?utm_source=program&utm_medium=manual&utm_campaign=KMO"},
      {"TechSupport",
       "https://kelmora.corvid-llc.com/contact/Technical-support?utm_source=program&utm_medium=support&utm_campaign=KMO"},
  };
  for (const auto& p : pages)
    EXPECT_EQ(helpSiteUrl(QString::fromLatin1(p.id)).toString(), QString::fromLatin1(p.url)) << p.id;
  EXPECT_EQ(splashSiteUrl().toString(),
            QStringLiteral("https://kelmora.corvid-llc.com?utm_source=program&utm_medium=splash&utm_campaign=KMO"));
}

TEST(HelpLinks, CameraListTransform) {
  const char* const list[] = {"Adobe Digital Negative (DNG)",
                              "Canon PowerShot 600",
                              "Canon PowerShot A5 (raw decode only)",
                              "Polaroid x530",
                              "Sigma SD9 (raw decode only)",
                              "Sigma fp",
                              "Sigma fp L",
                              "sigma lower case",
                              nullptr};
  // Canon PowerShot 600 is left out, so eight names give seven. The raw decode only note is cut
  // but the blank before it stays, which explains the trailing blank after A5 and the two blanks
  // in the Sigma SD9 line, where another note is added.
  EXPECT_EQ(supportedCameraNames(list, 8), (QStringList{"Adobe Digital Negative (DNG)", "Canon PowerShot A5 ",
                                                        "Polaroid x530 (embedded JPEG only)",
                                                        "Sigma SD9  (embedded JPEG only)", "Sigma fp", "Sigma fp L",
                                                        "sigma lower case"}));
  // The count limits the names read, not those returned: of the first two, one is left out.
  EXPECT_EQ(supportedCameraNames(list, 2), QStringList{"Adobe Digital Negative (DNG)"});
  EXPECT_TRUE(supportedCameraNames(nullptr, 3).isEmpty());
}

TEST(HelpLinks, SplashWidthAndVersionLine) {
  // Two thirds of the width, rounded down and capped at 520: 779 gives 519.3 and so 519, 780 gives
  // 520 exactly, and 1920 would give 1280.
  EXPECT_EQ(splashWidth(1920), 520);
  EXPECT_EQ(splashWidth(780), 520);
  EXPECT_EQ(splashWidth(779), 519);
  EXPECT_EQ(splashWidth(700), 466);
  EXPECT_EQ(splashVersionLine(splashBackendName(2, true)), QStringLiteral("Version 2.0.9 Release Build 2023 (x64-OpenGL/AVX2)"));
  EXPECT_EQ(splashVersionLine(splashBackendName(2, false)), QStringLiteral("Version 2.0.9 Release Build 2023 (x64-OpenGL)"));
  EXPECT_EQ(splashBackendName(1, false), QStringLiteral("1"));
  EXPECT_EQ(splashBackendName(3, true), QStringLiteral("3/AVX2"));
}

TEST(HelpLinks, WhatsNewSizeKeepsItsLowerBounds) {
  // 80 "M" widths by 50 lines when the window has room.
  EXPECT_EQ(whatsNewSize(QSize(2000, 1200), 10, 16), QSize(800, 800));
  // A narrow, low window: the room it has, but never below 400 x 300.
  EXPECT_EQ(whatsNewSize(QSize(300, 200), 10, 16), QSize(400, 300));
  // The room is the window less 100 by 80, so 700 x 600 leaves 600 x 520, both under the 800 x 800
  // wanted.
  EXPECT_EQ(whatsNewSize(QSize(700, 600), 10, 16), QSize(600, 520));
  // A small font that exactly fills a small window keeps its own size, even
  // below the lower bounds; one pixel less room and the bounds apply.
  EXPECT_EQ(whatsNewSize(QSize(420, 330), 4, 5), QSize(320, 250));
  // Now the room is 319 x 249 against a wanted 320 x 250, so the size is cut and then raised to
  // the bounds.
  EXPECT_EQ(whatsNewSize(QSize(419, 329), 4, 5), QSize(400, 300));
}

TEST(UpdateQuery, OnlyHttpsAddressesGiveARequest) {
  const QHash<QString, int> stats = {{QStringLiteral("d"), 1}, {QStringLiteral("w"), 4}, {QStringLiteral("t"), 90}};
  for (const char* refused : {"", "http://updates.example.org", "https://", "updates.example.org"})
    EXPECT_TRUE(buildUpdateQueryUrl(QString::fromLatin1(refused), stats, false, QString()).isEmpty()) << refused;
  const QUrl url = buildUpdateQueryUrl(QStringLiteral("https://updates.example.org"), stats, true,
                                       QStringLiteral("6.1.0.x64"));
  EXPECT_EQ(url.scheme(), QStringLiteral("https"));
  EXPECT_EQ(url.path(), QStringLiteral("/checkupdates2.php"));
  // The stats come in a fixed order, whatever the hash's: d gives 1, w gives 4, the third place
  // has no value here and becomes 0, and t gives 90.
  EXPECT_EQ(url.query(), QStringLiteral("version=2097297&platform=linux&arch=x64&ver=6.1.0.x64&mode=manual&st=1;4;0;90"));
}

}  // namespace
