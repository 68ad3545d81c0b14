#pragma once
// What the interface style, font and folder-icon preferences need of the
// window: the style factory and its application, the folder icons, the
// dialog style and the placeholder icon colours of the thumbnail lists.
#include <QString>

enum class KMO_FolderIconSet { System, Plain, White };

class KMO_ApplyStylePort {
 public:
  virtual ~KMO_ApplyStylePort() = default;

  // Rebuilds the style tables from the preferences.
  virtual void runStyleFactory() = 0;
  virtual void applyInterface(bool refitExif) = 0;
  // The icons of the folder tree and the favourite folders.
  virtual void setFolderIcons(KMO_FolderIconSet icons) = 0;
  // Rebuilds the dialog style for the dialogs-font step and hands it to the
  // tips dialog.
  virtual void applyDialogsFont(int step) = 0;
  // The placeholder icon colours of the style table ("filmstripIconColor",
  // "filmstripIconFontColor"), and those the thumbnail lists draw with.
  virtual void styleIconColours(QString* icon, QString* font) = 0;
  virtual void listIconColours(QString* icon, QString* font) = 0;
  // Gives the lists new icon colours and redraws their placeholder icons.
  virtual void setListIconColours(const QString& icon, const QString& font) = 0;
};
