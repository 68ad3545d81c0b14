#pragma once
// Folder-tree icons from the program's own SVG resources instead of the
// system's file icons. The suffix picks the variant: "" for light
// interfaces, "-white" for dark ones.
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>

class KMO_FileIcons : public QFileIconProvider {
 public:
  explicit KMO_FileIcons(const QString& suffix);
  ~KMO_FileIcons() override;

  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QHash<int, QIcon> icons;
};
