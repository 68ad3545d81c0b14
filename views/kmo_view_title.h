#pragma once
// The title bar of an image window of the view grid. The primary window's
// bar carries the buttons that copy the primary image into a secondary
// window; a secondary window's bar carries its number, the buttons that copy
// its image back, swap it with the primary window, copy its processing
// settings or clear it, its file name and type, the lock that ties its zoom
// to the primary window and its own zoom controls. Clicks become signals
// carrying the bar's window index. The bar keeps its window's file identity
// as properties of its file-name label ("_fullpath", "_filename", "_type",
// "_index") and the processing preset of the image copied into the window.
//
// Which widgets exist depends on which set-up ran; every operation checks
// a widget's presence, so the same operations serve both kinds of bar.
#include <QHash>
#include <QLabel>
#include <QString>

#include "processing/raw_processing_preset.h"

class KMO_CopySettingsMaskDialog;
class QHBoxLayout;
class QHideEvent;
class QPushButton;
struct kmo_fontinfo_t;

class KMO_ViewTitle : public QLabel {
  Q_OBJECT
 public:
  KMO_ViewTitle(int index, QWidget* parent);

  void setupPrimaryButtons(unsigned windowOrder);
  void setupSecondaryButtons(unsigned windowOrder);
  // Copy buttons of the first `count` secondary windows visible and enabled.
  void setPrimaryMultiwindowButtons(int count);

  // File identity (kmo_view_title_state.cpp).
  void setFilename2(const QString& path, const QString& type, int subImage);
  void setFilename1(const QString& path);
  void setFilename0(const QString& name);
  void setFileType(const QString& type);
  void clearFile();
  // Sets the lock without emitting lockButtonChanged.
  void setLocked(bool locked);

  // The processing preset and the copy-settings button.
  void makePresetTip();
  void updatePresetTip(bool enabled, bool sameCamera);
  void updatePresetButton(bool enable, const raw_processing_preset_t& current);

  // Style sheets by key, icons for the background tone and widths from the
  // side-bar font.
  void applyStyle(const QHash<QString, QString>& styles, const QHash<QString, QString>& dialogStyles,
                  const kmo_fontinfo_t& fontinfo);
  // The copy-settings dialog, made and styled as the bar's last style at
  // the first call; null on a bar without the copy-settings button.
  KMO_CopySettingsMaskDialog* copySettingsMaskDialog();

  QHBoxLayout* hlayout;
  QLabel* fileNameLabel = nullptr;
  QLabel* fileTypeLabel = nullptr;
  QLabel* windowNumberLabel = nullptr;
  QPushButton* lockButton = nullptr;
  QPushButton* copyButtons[3] = {};
  QPushButton* copyNextButtons[3] = {};
  QPushButton* copyBackButton = nullptr;
  QPushButton* swapButton = nullptr;
  QPushButton* copySettingsButton = nullptr;
  // The copy-settings dialog of a secondary bar, made at its first use.
  KMO_CopySettingsMaskDialog* maskDialog = nullptr;
  QPushButton* clearButton = nullptr;
  QLabel* zoomBox = nullptr;
  QPushButton* zoomButton = nullptr;
  QPushButton* plusButton = nullptr;
  QPushButton* minusButton = nullptr;
  int index;
  raw_processing_preset_t preset;
  QString presetTip;
  // The dialog style and font size of the last applyStyle, for a dialog
  // made later.
  QHash<QString, QString> maskDialogStyles;
  int maskDialogFontSize = 0;
  bool maskDialogStyled = false;

 public slots:
  void copySettingsButtonSlot();
  void lockButtonClicked();

 signals:
  void copyButtonClicked(int window, bool thenNextFile);
  void copyBackButtonClicked(int window, QString path);
  void copySettingsClicked(int window, uint mask);
  void swapButtonClicked(int window, QString path);
  void clearButtonClicked(int window);
  void lockButtonChanged(int window, bool locked);
  void plusButtonClicked(int window);
  void minusButtonClicked(int window);
  void zoomStringClicked(int window);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void addFileLabels();
  QPushButton* addButton(const QString& text, const QString& tip);
  QString fullPath() const;
};
