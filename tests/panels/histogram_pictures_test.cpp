// The histogram's pictures over its drawing variants (raw and rendered
// data, full-size, narrow and low panels, channel masks, the panels' font
// sizes, dimmed, shifted exposure axes), digested against a committed
// reference. After an intended change of the drawing,
// KMO_WRITE_HISTOGRAM_PICTURES=1 rewrites golden/histogram-pictures.txt;
// read its differences before keeping it.
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "panels/kmo_histogram_window.h"
#include "tests/panels/panel_test_fixture.h"

namespace histogram_pictures_test {
namespace {

// The macro is a string literal joined at compile time; the reference lies one directory above the
// one it names.
QString referencePath() { return QStringLiteral(KMO_LAYOUT_GOLDEN_DIR "/../histogram-pictures.txt"); }

// Levels grow with the square of the index, from 0 to 255 * 255 / 4 = 16256, just under the 16383
// that the raw cases pass.
QVector<int> rawCodeLevels() {
  QVector<int> levels;
  for (int i = 0; i < 256; ++i) levels << i * i / 4;
  return levels;
}

// Counts that rise, fall and differ by channel.
QVector<hist_t<4>> sampleData() {
  QVector<hist_t<4>> data(256);
  // Channel 0 is a sawtooth between 10 and 909, channel 1 a triangle peaking at 1016, channel 2
  // repeats every 17 entries and channel 3 climbs to 765, so swapped or dropped channels change
  // the picture.
  for (int i = 0; i < 256; ++i) {
    data[i].c[0] = quint32((i * 37) % 900 + 10);
    data[i].c[1] = quint32(i < 128 ? i * 8 : (255 - i) * 8);
    data[i].c[2] = quint32((i % 17) * 40);
    data[i].c[3] = quint32(i * 3);
  }
  return data;
}

// One variant: its name is also the key in the reference file, and draw receives a newly built
// panel already set to size and fontSize.
struct Case {
  const char* name;
  QSize size;
  int fontSize;
  std::function<void(KMO_HistogramWindow&, const QVector<hist_t<4>>&)> draw;
};

class HistogramPictures : public PanelTest {
 protected:
  // The picture a new panel at `size` draws for the case, as a digest line.
  QString digest(const Case& c) {
    // The font record is copied so that one case's size does not carry over to the next.
    kmo_fontinfo_t font = fonts;
    font.sideBarFontSize = c.fontSize;
    KMO_HistogramWindow histogram(style, font, &action, colors, &window);
    histogram.imageLabel->setFixedSize(c.size);
    c.draw(histogram, data);
    // Converting to one fixed format keeps the digest independent of the pixmap's own format and
    // makes every pixel four bytes.
    const QImage picture = histogram.imageLabel->picture().toImage().convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    // Rows are copied one by one at width * 4 bytes, so only pixel data is hashed, whatever the
    // image's line stride.
    for (int y = 0; y < picture.height(); ++y)
      bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width() * 4);
    return QStringLiteral("%1x%2 %3")
        .arg(picture.width())
        .arg(picture.height())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
  }

  QVector<hist_t<4>> data = sampleData();
};

TEST_F(HistogramPictures, EachVariantDrawsItsReferencePicture) {
  // The colours go in before any panel exists, since digest() hands them to each panel's
  // constructor; the "CGB" case uses the letter C.
  colors.insert('A', QColor(200, 200, 200));
  colors.insert('C', QColor(0, 255, 255));
  // The mask is a bit set by channel: 1 is red, 6 = 2 + 4 is green and blue, and 0 is used for the
  // unrestricted picture. It is captured by value because the returned function outlives this
  // call.
  const auto rendered = [](int mask) {
    return [mask](KMO_HistogramWindow& h, const QVector<hist_t<4>>& d) {
      h.updateHistogram(true, d.constData(), 3, false, "RGB", 255, 255, mask, rawCodeLevels(), 0, 8);
    };
  };
  // The captured letters are only a pointer, which stays valid because the cases pass string
  // literals.
  const auto raw = [](int channels, bool bayer, const char* letters, float ev, float ue) {
    return [=](KMO_HistogramWindow& h, const QVector<hist_t<4>>& d) {
      h.updateHistogram(false, d.constData(), channels, bayer, letters, 16383, 15000, 0, rawCodeLevels(), ev, ue);
    };
  };
  const std::vector<Case> cases = {
      {"rendered", QSize(400, 220), 14, rendered(0)},
      {"rendered red only", QSize(400, 220), 14, rendered(1)},
      {"rendered green and blue", QSize(400, 220), 14, rendered(6)},
      {"rendered small font", QSize(400, 220), 10, rendered(0)},
      {"rendered large font", QSize(400, 220), 18, rendered(0)},
      {"rendered low", QSize(400, 40), 14, rendered(0)},
      {"rendered narrow", QSize(60, 220), 14, rendered(0)},
      {"rendered dimmed",
       QSize(400, 220), 14,
       [&](KMO_HistogramWindow& h, const QVector<hist_t<4>>& d) {
         rendered(0)(h, d);
         h.dimHistogram();
       }},
      {"raw bayer", QSize(400, 220), 14, raw(3, true, "RGB", 0, 8)},
      {"raw four channels", QSize(400, 220), 14, raw(4, true, "RGBG", 0, 8)},
      {"raw cyan letters", QSize(400, 220), 14, raw(3, false, "CGB", 0, 8)},
      {"raw shifted axis", QSize(400, 220), 14, raw(3, true, "RGB", 1.5f, 8)},
      {"raw under-exposure shift", QSize(400, 220), 14, raw(3, true, "RGB", 0, 5)},
      {"raw low", QSize(400, 40), 14, raw(3, true, "RGB", 0, 8)},
      {"raw narrow low", QSize(60, 40), 12, raw(3, true, "RGB", 0, 8)},
      {"raw merged and redrawn",
       QSize(400, 220), 14,
       [&](KMO_HistogramWindow& h, const QVector<hist_t<4>>& d) {
         // After a full four-channel update, the same counts go in through updateHistogramRAW()
         // and the picture is drawn again; the result must equal the plain four-channel case.
         raw(4, true, "RGBG", 0, 8)(h, d);
         h.updateHistogramRAW(d.constData(), true, 16383, 15000, rawCodeLevels());
         h.drawHistogram();
       }},
      {"disabled with the hint", QSize(400, 220), 14,
       [](KMO_HistogramWindow& h, const QVector<hist_t<4>>&) { h.disableHistogram(true); }},
      {"disabled without the hint", QSize(400, 220), 14,
       [](KMO_HistogramWindow& h, const QVector<hist_t<4>>&) { h.disableHistogram(false); }},
  };

  // The map orders cases by name, so the written reference does not depend on the order of the
  // table. Names must be unique, or a later case would replace an earlier one.
  std::map<QString, QString> got;
  for (const Case& c : cases) got[QString::fromLatin1(c.name)] = digest(c);

  // Variants that must differ whatever the reference says.
  for (const auto& [a, b] : {std::pair<const char*, const char*>{"rendered", "rendered small font"},
                             {"rendered", "rendered large font"},
                             {"rendered", "rendered red only"},
                             {"rendered red only", "rendered green and blue"},
                             {"rendered", "rendered dimmed"},
                             {"raw bayer", "raw four channels"},
                             {"raw bayer", "raw cyan letters"},
                             {"raw bayer", "raw shifted axis"},
                             {"raw bayer", "raw under-exposure shift"},
                             {"raw bayer", "rendered"},
                             {"disabled with the hint", "disabled without the hint"}})
    EXPECT_NE(got[QString::fromLatin1(a)], got[QString::fromLatin1(b)]) << a << " / " << b;

  // Checked before the reference is touched, so it holds even in a run that rewrites the file.
  EXPECT_EQ(got["raw merged and redrawn"], got["raw four channels"]) << "a redraw of the same data";

  // Only the variable's presence counts: setting it to 0 or to nothing also rewrites the
  // reference.
  if (qEnvironmentVariableIsSet("KMO_WRITE_HISTOGRAM_PICTURES")) {
    QFile file(referencePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&file);
    for (const auto& [name, line] : got) out << name << ": " << line << '\n';
    // The skip leaves the test here, so the new file is not compared with the pictures it was just
    // made from. Leaving the scope destroys the stream before the file, which flushes the text.
    GTEST_SKIP() << "reference written to " << referencePath().toStdString();
  }
  QFile file(referencePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << referencePath().toStdString();
  std::map<QString, QString> want;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // The first ": " ends the name, so a case name must not contain one. Lines without it, such as
    // blank ones, are passed over.
    const int colon = line.indexOf(QLatin1String(": "));
    if (colon > 0) want[line.left(colon)] = line.mid(colon + 2);
  }
  // The sizes are compared before the loop because want[name] inserts an empty entry for a missing
  // name. This check also catches reference lines whose case no longer exists.
  EXPECT_EQ(want.size(), got.size());
  for (const auto& [name, line] : got) EXPECT_EQ(want[name], line) << name.toStdString();
}

}  // namespace
}  // namespace histogram_pictures_test
