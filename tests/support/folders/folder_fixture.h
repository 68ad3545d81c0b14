#pragma once
// A temporary folder tree for the directory and folder tree models, and a
// disable filter that confines a model to it: every path that is neither a
// folder above the tree nor inside it is left out, so that model checks that
// walk the whole model stay inside the fixture.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

class FolderFixture {
 public:
  FolderFixture() : root_(QDir(dir_.path()).canonicalPath()) {}

  QString root() const { return root_; }
  QString path(const QString& rel) const { return root_ + "/" + rel; }
  QString mkdir(const QString& rel) const {
    QDir().mkpath(path(rel));
    return path(rel);
  }
  QString file(const QString& rel, qint64 size = 0) const {
    QFile f(path(rel));
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(int(size), 'x'));
    return path(rel);
  }

  // Every entry below the root, sorted: what `find` would list.
  QStringList listing() const {
    QStringList all;
    QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) all << it.next().mid(root_.size());
    all.sort();
    return all;
  }

  QRegularExpression confinement() const {
    QStringList above;
    for (QString p = root_; p != "/"; p = QFileInfo(p).path()) above << QRegularExpression::escape(p);
    above << "/";
    return QRegularExpression(QStringLiteral("^(?!(%1)$)(?!%2/)").arg(above.join('|'),
                                                                      QRegularExpression::escape(root_)));
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};
