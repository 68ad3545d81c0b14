#pragma once
// The EXIF side panel: a table of names and values of the current image's
// EXIF data. The owner builds the rows and hands them in after each opened
// image; the panel keeps its height steady while hidden and shown again.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include "exif/widgets/kmo_exif_data_model.h"
#include "panels/kmo_dock_widget.h"

class KMO_ExifDataView;

class KMO_ExifWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_ExifWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                 QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_ExifWindow() override;

  void applyStyle(const QHash<QString, QString>& style, const QString& menuStyleSheet, const kmo_fontinfo_t& font,
                  int tone);
  // Resets the model, undims and repaints.
  void drawMe();
  void clearExif();
  void reinitExifView(int summaryRow, const QSet<int>& linkRows);
  void updateExif(const QList<QPair<QString, QString>>& rows, int summaryRow, const QSet<int>& linkRows,
                  const QString& linkTarget);
  void dimExif();
  // One column of values only, or names and values.
  void setSingleColumn(bool single);
  // The table header's column layout, as QHeaderView saves it.
  QByteArray headerState() const;
  void restoreHeaderState(const QByteArray& state);

  void setManualVisible(bool visible) override;
  void setProgramVisible(bool visible, KMO_DW_HideCause cause) override;
  void dockMayChanged() override;

  KMO_ExifDataModel model;
  QWidget* container = nullptr;
  KMO_ExifDataView* view = nullptr;

 signals:
  void doUnfixHeight();

 public slots:
  void unfixHeight();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Fixes the container's height before a visible panel is hidden.
  void fixHeightBeforeHide(bool visible);
  void undim();

  bool inDockMayChanged = false;
};
