// kmo_tips_pdf: makes the usage-tips document of the tips window from its
// text source, one page per tip, at build time. The page titles must match
// the title index compiled into the program, page for page; a mismatch
// fails the build, so the window never names a page that is not there.
//
//   kmo_tips_pdf <tips text> <title index> <output pdf>
//
// Runs without a display (QT_QPA_PLATFORM=offscreen).
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

struct Tip {
  QString title;
  QStringList paragraphs;  // a list item keeps its leading "- "
};

QStringList readLines(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
  if (!*ok) return {};
  QTextStream in(&file);
  in.setCodec("UTF-8");
  QStringList lines;
  while (!in.atEnd()) lines << in.readLine();
  return lines;
}

QList<Tip> parseTips(const QStringList& lines) {
  QList<Tip> tips;
  QString paragraph;
  auto flush = [&] {
    if (!paragraph.isEmpty() && !tips.isEmpty()) tips.last().paragraphs << paragraph;
    paragraph.clear();
  };
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("== "))) {
      flush();
      tips.append({line.mid(3).trimmed(), {}});
    } else if (tips.isEmpty()) {
      continue;  // comments before the first page
    } else if (line.isEmpty()) {
      flush();
    } else if (line.startsWith(QLatin1String("- "))) {
      flush();
      paragraph = line;
      flush();
    } else {
      paragraph += paragraph.isEmpty() ? line : QLatin1Char(' ') + line;
    }
  }
  flush();
  return tips;
}

// The index's titles: the first non-empty TAB field of a line, at least 5
// characters long, as the tips window reads them.
QStringList indexTitles(const QStringList& lines) {
  QStringList titles;
  for (const QString& line : lines) {
    const QStringList parts = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().size() >= 5) titles << parts.first();
  }
  return titles;
}

void drawTip(QPainter& p, const QRect& area, const Tip& tip, int number, int count) {
  QFont titleFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
  QFont bodyFont(QStringLiteral("DejaVu Sans"), 12);
  QFont footFont(QStringLiteral("DejaVu Sans"), 8);
  int y = area.top();
  p.setPen(QColor(0x20, 0x40, 0x70));
  p.setFont(titleFont);
  QRect used;
  p.drawText(QRect(area.left(), y, area.width(), area.height()), Qt::TextWordWrap, tip.title, &used);
  y = used.bottom() + QFontMetrics(titleFont, p.device()).height() / 2;
  p.setPen(QColor(0x20, 0x20, 0x20));
  p.setFont(bodyFont);
  const int gap = QFontMetrics(bodyFont, p.device()).height() / 2;
  const int indent = QFontMetrics(bodyFont, p.device()).horizontalAdvance(QStringLiteral("MM"));
  for (const QString& paragraph : tip.paragraphs) {
    const bool item = paragraph.startsWith(QLatin1String("- "));
    QRect box(area.left() + (item ? indent : 0), y, area.width() - (item ? indent : 0), area.bottom() - y);
    if (item)
      p.drawText(QRect(area.left(), y, indent, box.height()), Qt::AlignLeft | Qt::AlignTop,
                 QString(QChar(0x2022)));
    p.drawText(box, Qt::TextWordWrap, item ? paragraph.mid(2) : paragraph, &used);
    y = used.bottom() + (item ? gap / 2 : gap);
  }
  p.setFont(footFont);
  p.setPen(QColor(0x70, 0x70, 0x70));
  p.drawText(area, Qt::AlignRight | Qt::AlignBottom,
             QStringLiteral("Kelmora usage tips  %1 / %2").arg(number).arg(count));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: kmo_tips_pdf <tips text> <title index> <output pdf>\n");
    return 2;
  }
  bool ok = false;
  const QList<Tip> tips = parseTips(readLines(QString::fromLocal8Bit(argv[1]), &ok));
  if (!ok || tips.isEmpty()) {
    std::fprintf(stderr, "kmo_tips_pdf: cannot read tips from %s\n", argv[1]);
    return 1;
  }
  const QStringList titles = indexTitles(readLines(QString::fromLocal8Bit(argv[2]), &ok));
  if (!ok) {
    std::fprintf(stderr, "kmo_tips_pdf: cannot read the title index %s\n", argv[2]);
    return 1;
  }
  if (titles.size() != tips.size()) {
    std::fprintf(stderr, "kmo_tips_pdf: %d tips but %d index titles\n", int(tips.size()), int(titles.size()));
    return 1;
  }
  for (int i = 0; i < tips.size(); ++i) {
    if (tips[i].title != titles[i] || tips[i].paragraphs.isEmpty()) {
      std::fprintf(stderr, "kmo_tips_pdf: page %d is \"%s\", the index says \"%s\"%s\n", i + 1,
                   qPrintable(tips[i].title), qPrintable(titles[i]),
                   tips[i].paragraphs.isEmpty() ? " (no text)" : "");
      return 1;
    }
  }

  // Pages of the tips window's 4:3 picture area.
  QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
  writer.setTitle(QStringLiteral("Kelmora usage tips"));
  writer.setCreator(QStringLiteral("Kelmora"));
  writer.setResolution(150);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(200, 150), QPageSize::Millimeter), QPageLayout::Portrait,
                                   QMarginsF(14, 12, 14, 10), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&writer)) {
    std::fprintf(stderr, "kmo_tips_pdf: cannot write %s\n", argv[3]);
    return 1;
  }
  // The painter's origin is the corner of the printable area; the page
  // itself is painted white, so the page reads the same on a dark window.
  const QRect paintRect = writer.pageLayout().paintRectPixels(writer.resolution());
  const QRect page = writer.pageLayout().fullRectPixels(writer.resolution()).translated(-paintRect.topLeft());
  const QRect area = paintRect.translated(-paintRect.topLeft());
  for (int i = 0; i < tips.size(); ++i) {
    if (i > 0) writer.newPage();
    painter.fillRect(page, Qt::white);
    drawTip(painter, area, tips[i], i + 1, int(tips.size()));
  }
  return painter.end() ? 0 : 1;
}
