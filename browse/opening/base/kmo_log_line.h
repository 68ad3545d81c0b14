#pragma once
// One debug line built from items joined by single blanks, the way the
// debug stream writes them:
//   log.debug(KMO_LogLine() << "Local file drop:" << path << "index=" << row);
#include <QString>
#include <QtGlobal>

class KMO_LogLine {
 public:
  KMO_LogLine& operator<<(const QString& item) { return add(item); }
  KMO_LogLine& operator<<(const char* item) { return add(QString::fromUtf8(item)); }
  KMO_LogLine& operator<<(int item) { return add(QString::number(item)); }
  KMO_LogLine& operator<<(unsigned item) { return add(QString::number(item)); }
  KMO_LogLine& operator<<(qint64 item) { return add(QString::number(item)); }
  KMO_LogLine& operator<<(bool item) { return add(item ? QStringLiteral("true") : QStringLiteral("false")); }

  operator QString() const { return text_; }
  QString text() const { return text_; }

 private:
  KMO_LogLine& add(const QString& item) {
    if (!text_.isEmpty()) text_ += QLatin1Char(' ');
    text_ += item;
    return *this;
  }
  QString text_;
};
