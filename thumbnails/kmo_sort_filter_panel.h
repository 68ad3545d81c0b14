#pragma once
// The "Sort & Filter" side panel: in its title bar a file-name search
// toggle, the sort-order menu and the folder-refresh menu; in its body the
// file-name filter input with its invert box, the category tree of the
// folder statistics and the metadata reading progress row. It keeps no
// filter or sort state beyond its controls: it emits requests, and the main
// window stores them and runs the deferred filtering and sorting pass.
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include "panels/kmo_dock_widget.h"

class KMO_SortFilterView;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class StatsProxyFilter;

class KMO_SortFilterPanel : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_SortFilterPanel(const QHash<QString, QString>& styles, const kmo_fontinfo_t& font, QAction* toggleAction,
                      QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

  unsigned getSortOrder() const;
  void setSortOrder(unsigned order);
  unsigned getSortPanelOptions() const;
  void setSortPanelOptions(unsigned bits);
  void setProgressData(int files, int metadataPending, int thumbnailsRequested, int thumbnailsPending);
  void showTf(bool show, bool noFocus);
  void clearFiltering();
  void setDataModel(QAbstractItemModel* model);
  void fitSize();
  void restoreExpanded();
  QStringList expandedList() const;
  void loadExpanded(const QStringList& list);
  void applyStyle(const QHash<QString, QString>& styles, const QString& styleSheet, const kmo_fontinfo_t& font,
                  int greyLevel);

  QWidget* content = nullptr;
  QGridLayout* searchGrid = nullptr;
  QLabel* searchLabel = nullptr;
  QLineEdit* searchEdit = nullptr;
  QPushButton* runButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QCheckBox* invertBox = nullptr;
  bool filterApplied = false;
  QVBoxLayout* bodyLayout = nullptr;
  QFontMetrics metrics;
  QProgressBar* progressBar = nullptr;
  QPushButton* searchButton = nullptr;
  QPushButton* refreshButton = nullptr;
  QMenu* refreshMenu = nullptr;
  QPushButton* sortButton = nullptr;
  QVector<QAction*> sortActions;
  QList<QAction*> optionActions;
  QMenu* sortMenu = nullptr;
  QPushButton* cancelReadButton = nullptr;
  KMO_SortFilterView* view = nullptr;
  StatsProxyFilter* proxy = nullptr;
  QHash<unsigned, bool> expanded;  // group number -> open

 signals:
  void refreshFolderPressed(unsigned flags);
  void cancelMetadataReadpressed();
  void sortOrderChanged(unsigned order);
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  void editRequested(unsigned code, QPoint globalPos);
  void textFilterSet(QString text, bool invert);
  void textFilterCleared();

 public slots:
  void tfEditCanceled();
  void viewExpanded(const QModelIndex& index);
  void viewCollapsed(const QModelIndex& index);
  void refreshFolderCheckSimple();
  void refreshFolderCheckRereadMetadata();
  void sortOptionChanged();
  void panelOptionsChanged();
  void tfEdited(const QString& text);
  void tfEditFinished();
  void tfTurnEdit();
  void invertToggled();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildSearchRows();
  void buildView();
  void buildTitleButtons();
  void buildSortMenu();
  void buildProgressRow();
  void buildPanelOptions();
  QPushButton* titleButton(const QString& toolTip);
  void setTextFilterVisible(bool visible);
  void applyOptions(unsigned bits);
  // Sets a group open or closed by a view index.
  void setExpanded(const QModelIndex& index, bool open);
};
