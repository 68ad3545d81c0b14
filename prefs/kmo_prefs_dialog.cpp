#include "prefs/kmo_prefs_dialog.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QThread>
#include <algorithm>

#include "app/base/feature_detector.h"
#include "prefs/base/style_factory.h"
#include "render/kmo_scene.h"

namespace {

// A sub-section title shows a corner and an arrow before its name.
QString subSection(const char* name) {
  return QStringLiteral("%1%2 %3").arg(QChar(0x2514)).arg(QChar(0x25B6)).arg(QLatin1String(name));
}

}  // namespace

const QStringList KMO_Prefs_Dialog::sections = {
    QStringLiteral("File Handling"),   subSection("File operations"),
    subSection("Removable media"),     subSection("File formats"),
    subSection("Special browse modes"), QStringLiteral("XMP"),
    subSection("Ratings & labels"),    subSection("Exposure, Contrast, WB"),
    QStringLiteral("Interface"),       subSection("Panels"),
    subSection("Zoom"),                subSection("Grid view"),
    subSection("Selection"),           subSection("Multi-window mode"),
    QStringLiteral("Image Display"),   subSection("Exposure"),
    subSection("White Balance"),       subSection("Sharpening/Other"),
    QStringLiteral("Color Management"), QStringLiteral("GPU Processing"),
    QStringLiteral("External Editors"), QStringLiteral("Performance"),
    subSection("Thumbnail cache"),     subSection("Slow media"),
    QStringLiteral("Other"),
};

KMO_PrefsMachine KMO_PrefsMachine::host() {
  FeatureDetector::cpu_x86 f;
  f.detect_host();
  KMO_PrefsMachine m;
  m.memoryMiB = KMO_Prefs::systemMemory();
  m.idealThreads = QThread::idealThreadCount();
  m.physCores = KMO_Prefs::physCores();
  m.logCores = KMO_Prefs::logCores();
  m.avx = f.HW_AVX && f.OS_AVX;
  m.sse41 = f.HW_SSE41;
  m.f16c = f.HW_FC16 && f.HW_SSE41 && m.avx;
  return m;
}

KMO_Prefs_Dialog::KMO_Prefs_Dialog(QWidget* parent)
    : QDialog(parent), defaultMetrics(font()), defaultPointSize(font().pointSize()) {
  machine = KMO_PrefsMachine::host();
  auto* grid = new QGridLayout(this);
  setWindowTitle(tr("Kelmora Preferences"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  pageStack = new QStackedWidget(this);
  sectionList = new QListWidget(this);
  sectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sectionList->setTextElideMode(Qt::ElideNone);
  grid->addWidget(sectionList, 0, 0);
  grid->addWidget(pageStack, 0, 1);
  buildSections();
  sectionList->setCurrentRow(0);
  connect(sectionList, &QListWidget::currentRowChanged, pageStack, &QStackedWidget::setCurrentIndex);
  buttonBox = new QDialogButtonBox(
      QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this);
  grid->addWidget(buttonBox, 2, 0, 1, 2);

  Constructor_filehandling();
  Constructor_copymove();
  Constructor_subfolders();
  Constructor_rawplusjpeg();
  Constructor_xmp();
  Constructor_interface1();
  Constructor_interface2();
  Constructor_render();
  Constructor_cm();
  Constructor_gpu();
  Constructor_extprog();
  Constructor_perf();
  Constructor_other();

  connect(buttonBox, &QDialogButtonBox::clicked, this, &KMO_Prefs_Dialog::buttonBoxClicked);
  bicubicSelected();
  gpuMemoryChanged();
  jpegKeyActivator();
  hideFolderSelectors_ex(true);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

KMO_Prefs_Dialog::~KMO_Prefs_Dialog() = default;

void KMO_Prefs_Dialog::buildSections() {
  for (const QString& title : sections) {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    pages << page;
    pageLayouts << layout;
    pageStack->addWidget(page);
    sectionList->addItem(title);
  }
}

void KMO_Prefs_Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  sectionList->setFixedWidth(sectionList->sizeHintForColumn(0));
}

void KMO_Prefs_Dialog::setGraphicsCaps(int caps, bool sharpening_, const QString& renderer_) {
  shaderCaps = caps;
  sharpening = sharpening_;
  renderer = renderer_;
}

void KMO_Prefs_Dialog::initControls() {}

void KMO_Prefs_Dialog::controls2data() {}

void KMO_Prefs_Dialog::defaults() {}

const QStringList KMO_Prefs_Dialog::keptOnResetKeys = {};

int KMO_Prefs_Dialog::exec() {
  initControls();
  return QDialog::exec();
}

void KMO_Prefs_Dialog::connectInterfaceControls(bool) {}

QString KMO_Prefs_Dialog::dialogStyleFor(int) const { return {}; }

void KMO_Prefs_Dialog::buttonBoxClicked(QAbstractButton* button) {
  switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::RestoreDefaults:
      defaults();
      interfaceChangedSlot();
      break;
    case QDialogButtonBox::Cancel:
      reject();
      break;
    case QDialogButtonBox::Ok:
      controls2data();
      accept();
      break;
    default:
      break;
  }
}

void KMO_Prefs_Dialog::interfaceChangedSlot() {}

void KMO_Prefs_Dialog::changeDialogFontSize() {}

void KMO_Prefs_Dialog::runMenuSample() {}

int KMO_Prefs_Dialog::JPEGWarnMesssage() { return QMessageBox::Cancel; }
