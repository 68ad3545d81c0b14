// Every preference page as it first opens, against the files kept in
// golden/layouts/: its groups and controls, where each sits in its layout,
// what each shows and whether it starts shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <tuple>
#include <QRegularExpression>
#include <QThread>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_browse_modes_formats.h"
#include "prefs/pages/page_colour_management.h"
#include "prefs/pages/page_image_display.h"
#include "prefs/pages/page_performance.h"
#include "prefs/pages/page_zoom_grid_selection.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/kmo_prefs.h"

namespace prefs_page_layouts_test {

namespace {

KMO_PrefsMachine fixedMachine() {
  KMO_PrefsMachine machine;
  machine.memoryMiB = 16 * 1024;
  machine.idealThreads = 8;
  machine.physCores = 8;
  machine.logCores = 16;
  machine.avx = machine.sse41 = machine.f16c = true;
  return machine;
}

// Each page of a dialog loaded with `prefs` (or, without them, as built),
// against page-NN-SUFFIX.txt.
void expectPagesMatchFiles(const KMO_Prefs* prefs, const QString& suffix) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.setMachine(fixedMachine());
  if (prefs) {
    dialog.prefs = *prefs;
    dialog.initControls();
  }
  // Some thread counts are bounded by the processors of the machine the
  // test runs on.
  const QRegularExpression hostThreads(
      QStringLiteral("\\.\\.%1 step (\\d+) \"\"/\" threads\"").arg(QThread::idealThreadCount()));
  ASSERT_EQ(dialog.pages.size(), dialog.sectionList->count());
  for (int i = 0; i < dialog.pages.size(); ++i) {
    SCOPED_TRACE(dialog.sectionList->item(i)->text().toStdString());
    const QString made = kmo::test::layoutSnapshot(dialog.pages.at(i))
                             .replace(hostThreads, QStringLiteral("..<threads> step \\1 \"\"/\" threads\""));
    kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       QStringLiteral("page-%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(suffix));
  }
}

// The loaded values drive the rules that show and enable controls, so the
// pages are described after their controls have been loaded, as the user
// sees them, on a fixed machine (the limits of some controls follow it).
TEST(PrefsPageLayouts, EveryPageWithTheDefaultsMatchesItsFile) {
  const KMO_Prefs defaults;
  expectPagesMatchFiles(&defaults, QString());
}

// As built, before any settings are loaded, each page already shows and
// enables its controls by the rules of its first values.
TEST(PrefsPageLayouts, EveryPageAsBuiltMatchesItsFile) { expectPagesMatchFiles(nullptr, QStringLiteral("-built")); }

// Every whole-number setting turned the other way (0 to 1, any other value
// to 0), which flips the rules that show, hide, enable and grey controls.
KMO_Prefs turnedPrefs() {
  KMO_Prefs turned;
  for (auto it = turned.ints.begin(); it != turned.ints.end(); ++it) it.value() = it.value() == 0 ? 1 : 0;
  return turned;
}

TEST(PrefsPageLayouts, EveryPageWithEverySettingTurnedMatchesItsFile) {
  const KMO_Prefs turned = turnedPrefs();
  expectPagesMatchFiles(&turned, QStringLiteral("-turned"));
}

// What a user sees of every control of a page: whether it is shown and
// enabled, and its value.
struct ControlState {
  bool hidden = false;
  bool enabled = false;
  QString value;
  bool operator==(const ControlState& o) const { return hidden == o.hidden && enabled == o.enabled && value == o.value; }
};

QString controlValue(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isCheckable() ? QString::number(b->isChecked()) : QString();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->isCheckable() ? QString::number(g->isChecked()) : QString();
  if (const auto* c = qobject_cast<const QComboBox*>(w)) return QString::number(c->currentIndex());
  if (const auto* sp = qobject_cast<const QSpinBox*>(w)) return QString::number(sp->value());
  if (const auto* dp = qobject_cast<const QDoubleSpinBox*>(w)) return QString::number(dp->value());
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return QString();
}

// The controls of a page in the order they were made; the parts of
// composite controls (a combo box's field, a spin box's editor) are left out.
QList<QWidget*> pageControls(QWidget* page) {
  QList<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QLabel*>(w))
      continue;
    bool part = false;
    for (QWidget* up = w->parentWidget(); up && up != page; up = up->parentWidget())
      if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up)) part = true;
    if (!part) controls << w;
  }
  return controls;
}

QString controlName(const QList<QWidget*>& controls, const QWidget* w) {
  QString text;
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  return QStringLiteral("%1 %2 \"%3\"")
      .arg(controls.indexOf(const_cast<QWidget*>(w)))
      .arg(QString::fromLatin1(w->metaObject()->className()), text.left(40).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

QVector<ControlState> statesOf(const QList<QWidget*>& controls) {
  QVector<ControlState> states;
  for (const QWidget* w : controls) states.push_back({w->isHidden(), w->isEnabled(), controlValue(w)});
  return states;
}

// The lines for every control whose state differs between `before` and `after`.
QStringList changes(const QList<QWidget*>& controls, const QVector<ControlState>& before,
                    const QVector<ControlState>& after, const QWidget* changed) {
  QStringList lines;
  for (int k = 0; k < controls.size(); ++k) {
    if (controls.at(k) == changed || before.at(k) == after.at(k)) continue;
    QString line = QStringLiteral("    ") + controlName(controls, controls.at(k)) + QLatin1Char(':');
    if (before.at(k).hidden != after.at(k).hidden) line += after.at(k).hidden ? QStringLiteral(" hidden") : QStringLiteral(" shown");
    if (before.at(k).enabled != after.at(k).enabled)
      line += after.at(k).enabled ? QStringLiteral(" enabled") : QStringLiteral(" disabled");
    if (before.at(k).value != after.at(k).value)
      line += QStringLiteral(" value %1 -> %2").arg(before.at(k).value, after.at(k).value);
    lines << line;
  }
  return lines;
}

// One change a user can make to a control, and its undoing.
struct UserChange {
  QString what;
  std::function<void()> change, undo;
};

// What a user can do to a shown, enabled control: a box clicked, every
// other choice of a list taken, a number field set to its lowest and its
// highest value. Nothing for a thread count bounded by the processors of
// the machine the test runs on.
std::vector<UserChange> userChanges(QWidget* w) {
  std::vector<UserChange> made;
  if (!w->isEnabled() || w->isHidden()) return made;
  auto* button = qobject_cast<QAbstractButton*>(w);
  auto* group = qobject_cast<QGroupBox*>(w);
  auto* combo = qobject_cast<QComboBox*>(w);
  auto* spin = qobject_cast<QSpinBox*>(w);
  auto* real = qobject_cast<QDoubleSpinBox*>(w);
  if (button && button->isCheckable()) {
    made.push_back({QStringLiteral("clicked"), [button] { button->click(); }, [button] { button->click(); }});
  } else if (group && group->isCheckable()) {
    const auto flip = [group] { group->setChecked(!group->isChecked()); };
    made.push_back({QStringLiteral("clicked"), flip, flip});
  } else if (combo) {
    const int original = combo->currentIndex();
    for (int index = 0; index < combo->count(); ++index)
      if (index != original)
        made.push_back({QStringLiteral("choice %1").arg(index), [combo, index] { combo->setCurrentIndex(index); },
                        [combo, original] { combo->setCurrentIndex(original); }});
  } else if (spin) {
    if (spin->maximum() == QThread::idealThreadCount() && spin->suffix().contains(QLatin1String("thread")))
      return made;
    const int original = spin->value();
    for (const int to : {spin->minimum(), spin->maximum()})
      if (to != original)
        made.push_back({QStringLiteral("set %1").arg(to), [spin, to] { spin->setValue(to); },
                        [spin, original] { spin->setValue(original); }});
  } else if (real) {
    const double original = real->value();
    for (const double to : {real->minimum(), real->maximum()})
      if (to != original)
        made.push_back({QStringLiteral("set %1").arg(to), [real, to] { real->setValue(to); },
                        [real, original] { real->setValue(original); }});
  }
  return made;
}

// A dialog on the fixed machine, loaded with `prefs`.
void loadDialog(KMO_Prefs_Dialog& dialog, const KMO_Prefs& prefs) {
  dialog.setMachine(fixedMachine());
  dialog.prefs = prefs;
  dialog.initControls();
}

// While it lives, a question or a chooser a change opens is answered with
// Cancel.
class ModalCloser {
 public:
  ModalCloser() {
    QObject::connect(&timer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer.start(20);
  }

 private:
  QTimer timer;
};

QString pageHeading(const KMO_Prefs_Dialog& dialog, int i) {
  return QStringLiteral("== page %1 %2\n").arg(i).arg(dialog.sectionList->item(i)->text());
}

// Each control of every page changed by the user, one after another: a
// box clicked, every other choice of a list taken, a number field set to
// its ends; the other controls of the page that are then shown or hidden,
// enabled or greyed, or given another value, and whether changing the
// control back undoes it. The rules that tie one control to another,
// against page-reactions.txt.
TEST(PrefsPageLayouts, EveryControlChangedShowsItsEffectOnTheOtherControls) {
  for (const KMO_Prefs& start : {KMO_Prefs(), turnedPrefs()}) {
    KMO_Prefs_Dialog dialog(nullptr);
    loadDialog(dialog, start);
    const ModalCloser closer;
    QString made;
    for (int i = 0; i < dialog.pages.size(); ++i) {
      const QList<QWidget*> controls = pageControls(dialog.pages.at(i));
      made += pageHeading(dialog, i);
      for (QWidget* w : controls) {
        const QVector<ControlState> before = statesOf(controls);
        for (const UserChange& c : userChanges(w)) {
          c.change();
          const QStringList changed = changes(controls, before, statesOf(controls), w);
          c.undo();
          const QStringList left = changes(controls, before, statesOf(controls), nullptr);
          if (changed.isEmpty() && left.isEmpty()) continue;
          made += QStringLiteral("  ") + controlName(controls, w) + QLatin1Char(' ') + c.what + QLatin1Char('\n');
          for (const QString& line : changed) made += line + QLatin1Char('\n');
          if (!left.isEmpty()) made += QStringLiteral("   left after undo:\n") + left.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
      }
    }
    kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       start.ints == KMO_Prefs().ints ? QStringLiteral("page-reactions")
                                                                      : QStringLiteral("page-reactions-turned"));
  }
}

// The settings that differ between `from` and `to`, one line each.
QStringList settingChanges(const KMO_Prefs& from, const KMO_Prefs& to) {
  QStringList lines;
  for (auto it = to.ints.cbegin(); it != to.ints.cend(); ++it)
    if (from.ints.value(it.key()) != it.value())
      lines << QStringLiteral("    i %1: %2 -> %3").arg(it.key()).arg(from.ints.value(it.key())).arg(it.value());
  for (auto it = to.floats.cbegin(); it != to.floats.cend(); ++it)
    if (from.floats.value(it.key()) != it.value())
      lines << QStringLiteral("    f %1: %2 -> %3").arg(it.key()).arg(from.floats.value(it.key())).arg(it.value());
  for (auto it = to.strings.cbegin(); it != to.strings.cend(); ++it)
    if (from.strings.value(it.key()) != it.value())
      lines << QStringLiteral("    s %1: \"%2\" -> \"%3\"").arg(it.key(), from.strings.value(it.key()), it.value());
  return lines;
}

// Each control of every page changed by the user, one after another (as
// above), then the controls stored into the settings: the settings each
// change writes, against page-stored.txt. Changing the control back must
// store what the page stored before it was touched.
TEST(PrefsPageLayouts, EveryControlChangedStoresItsSettings) {
  for (const KMO_Prefs& start : {KMO_Prefs(), turnedPrefs()}) {
    KMO_Prefs_Dialog dialog(nullptr);
    loadDialog(dialog, start);
    const ModalCloser closer;
    const auto stored = [&] {
      dialog.prefs = start;
      dialog.controls2data();
      return dialog.prefs;
    };
    // What the controls as loaded store apart from what they were loaded
    // from: values a control bounds or a rule of the page sets.
    const KMO_Prefs untouched = stored();
    QString made = QStringLiteral("== as loaded\n") + settingChanges(start, untouched).join(QLatin1Char('\n')) +
                   QLatin1Char('\n');
    for (int i = 0; i < dialog.pages.size(); ++i) {
      const QList<QWidget*> controls = pageControls(dialog.pages.at(i));
      made += pageHeading(dialog, i);
      for (QWidget* w : controls) {
        for (const UserChange& c : userChanges(w)) {
          c.change();
          const QStringList lines = settingChanges(untouched, stored());
          c.undo();
          const QStringList left = settingChanges(untouched, stored());
          made += QStringLiteral("  ") + controlName(controls, w) + QLatin1Char(' ') + c.what + QLatin1Char('\n');
          for (const QString& line : lines) made += line + QLatin1Char('\n');
          if (left.isEmpty()) continue;
          made += QStringLiteral("   left after undo:\n") + left.join(QLatin1Char('\n')) + QLatin1Char('\n');
          // The next change starts from the page as loaded.
          loadDialog(dialog, start);
        }
      }
    }
    kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR),
                                       start.ints == KMO_Prefs().ints ? QStringLiteral("page-stored")
                                                                      : QStringLiteral("page-stored-turned"));
  }
}

// Every push button of every page pressed, each from the page as loaded
// with every text setting filled, from the defaults and from every setting
// turned: the file or folder chooser it opens (its title, start folder and
// options), the other controls it changes and the settings then stored once
// a file or folder is chosen, against page-buttons.txt. A question a button
// asks is answered with Cancel.
TEST(PrefsPageLayouts, EveryButtonPressedShowsItsEffect) {
  QString made;
  const kmo_file_dialogs_t previous = kmoFileDialogs();
  const auto asked = [&made](const char* kind, const QString& caption, const QString& folder, int options) {
    // The folders of this run: where it started, its user data.
    QString start = folder;
    start.replace(QDir::currentPath(), QStringLiteral("<current>"));
    start.replace(qEnvironmentVariable("XDG_DATA_HOME"), QStringLiteral("<data>"));
    made += QStringLiteral("    %1 chooser \"%2\" at \"%3\" options %4\n").arg(kind, caption, start).arg(options);
  };
  kmoFileDialogs().folder = [&](QWidget*, const QString& caption, const QString& folder, QFileDialog::Options o) {
    asked("folder", caption, folder, int(o));
    return QStringLiteral("/chosen/folder");
  };
  // A program that is there on every machine.
  kmoFileDialogs().openFile = [&](QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                  QFileDialog::Options o) {
    asked("file", caption + QStringLiteral(" | ") + filter, folder, int(o));
    return QStringLiteral("/bin/sh");
  };
  for (const KMO_Prefs& ints : {KMO_Prefs(), turnedPrefs()}) {
    KMO_Prefs_Dialog dialog(nullptr);
    loadDialog(dialog, KMO_Prefs());
    dialog.controls2data();
    KMO_Prefs start = ints;
    for (auto it = dialog.prefs.strings.cbegin(); it != dialog.prefs.strings.cend(); ++it)
      start.strings[pref_key_t(it.key())] = QStringLiteral("/nowhere/") + it.key();
    const auto stored = [&] {
      dialog.prefs = start;
      dialog.controls2data();
      return dialog.prefs;
    };
    loadDialog(dialog, start);
    const KMO_Prefs untouched = stored();
    const ModalCloser closer;
    made += ints.ints == KMO_Prefs().ints ? QStringLiteral("==== from the defaults\n")
                                          : QStringLiteral("==== from every setting turned\n");
    for (int i = 0; i < dialog.pages.size(); ++i) {
      const QList<QWidget*> controls = pageControls(dialog.pages.at(i));
      made += pageHeading(dialog, i);
      for (QWidget* w : controls) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || button->isCheckable() || !button->isEnabled() || button->isHidden()) continue;
        const QVector<ControlState> before = statesOf(controls);
        made += QStringLiteral("  ") + controlName(controls, w) + QStringLiteral(" pressed\n");
        button->click();
        QApplication::processEvents();
        for (const QString& line : changes(controls, before, statesOf(controls), w)) made += line + QLatin1Char('\n');
        for (const QString& line : settingChanges(untouched, stored())) made += line + QLatin1Char('\n');
        loadDialog(dialog, start);
      }
    }
  }
  kmoFileDialogs() = previous;
  kmo::test::expectTextMatchesGolden(made, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), QStringLiteral("page-buttons"));
}

// The sizes the pages give their controls, which the page files leave out:
// each measured by a sample text in the font the control is shown with, or
// by lines of it.
TEST(PrefsPageLayouts, EverySizedControlTakesTheMeasureOfItsSample) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.setMachine(fixedMachine());
  const QFontMetrics metrics = dialog.fontMetrics();
  const auto labelOn = [&dialog](int section, const QString& start) -> QLabel* {
    for (QLabel* label : dialog.pages.at(section)->findChildren<QLabel*>())
      if (label->text().startsWith(start)) return label;
    return nullptr;
  };
  const auto* perf = dialog.page<KMO_PrefsPagePerformance>();
  const auto* display = dialog.page<KMO_PrefsPageImageDisplay>();
  const auto* zoom = dialog.page<KMO_PrefsPageZoomGridSelection>();
  const auto* browse = dialog.page<KMO_PrefsPageBrowseModesFormats>();
  const int spinW = QFontMetrics(perf->sbRawCacheSize->font()).horizontalAdvance(QLatin1Char('W'));
  const int diskWidth =
      QFontMetrics(perf->sbThumbDatabaseSize->font()).horizontalAdvance(QStringLiteral("10000 MB |||"));
  QLabel* minTime = labelOn(22, QStringLiteral("Save cached thumbnail"));
  QLabel* limitLabel = labelOn(4, QStringLiteral("When opening folder in subfolder"));
  ASSERT_NE(minTime, nullptr);
  ASSERT_NE(limitLabel, nullptr);
  const int threeAndAHalf = dialog.defaultMetrics.lineSpacing() * 7 / 2;
  enum Measure { MinWidth, MaxWidth, MinHeight };
  const std::tuple<const char*, const QWidget*, Measure, int> sized[] = {
      {"colour profile path", dialog.page<KMO_PrefsPageColourManagement>()->leCMProfilePath, MinWidth, 120},
      {"extend-to count", perf->sbAutoExtendTo, MinWidth, 4 * spinW},
      {"extend-to count", perf->sbAutoExtendTo, MaxWidth, 4 * spinW},
      {"disk cache size", perf->sbThumbDatabaseSize, MaxWidth, diskWidth},
      {"disk cache time", perf->sbThumbDBMinProcTime, MaxWidth, diskWidth},
      {"disk cache time label", minTime, MinHeight, 3 * minTime->fontMetrics().lineSpacing()},
      {"layer opacity", display->dsbOeUeOpacity, MinWidth, metrics.horizontalAdvance(QStringLiteral("11.0 EV++"))},
      {"underexposure level", display->dsbUELevel, MinWidth, metrics.horizontalAdvance(QStringLiteral("11.0 EV++"))},
      {"level at ISO 200", display->dsbUELevel200, MinWidth, metrics.horizontalAdvance(QStringLiteral("11.0 EV++"))},
      {"level at ISO 1600", display->dsbUELevel1600, MinWidth,
       metrics.horizontalAdvance(QStringLiteral("11.0 EV++"))},
      {"level at high ISO", display->dsbUELevelHigh, MinWidth, metrics.horizontalAdvance(QStringLiteral("11.0 EV++"))},
      {"zoom and drag custom", zoom->sbZoomAndDragCustom, MaxWidth,
       metrics.horizontalAdvance(QStringLiteral("1000 %    "))},
      {"zoom and pan custom", zoom->sbZoomAndPanCustom, MaxWidth,
       metrics.horizontalAdvance(QStringLiteral("1000 %    "))},
      {"toggle zoom custom", zoom->sbToggleZoomCustom, MaxWidth,
       metrics.horizontalAdvance(QStringLiteral("1000 %    "))},
      {"single-file batch label", zoom->labelSingleFileBatchMode, MinHeight, 4 * metrics.lineSpacing()},
      {"subfolder drop label", browse->labelSubFolderDrop, MinHeight, threeAndAHalf},
      {"hotfolder drop label", browse->labelHotFolderDrop, MinHeight, threeAndAHalf},
      {"subfolder limit label", limitLabel, MinHeight, 0},
  };
  for (const auto& [name, control, measure, expected] : sized) {
    SCOPED_TRACE(name);
    ASSERT_NE(control, nullptr);
    const int got = measure == MinWidth    ? control->minimumWidth()
                    : measure == MaxWidth ? control->maximumWidth()
                                          : control->minimumHeight();
    EXPECT_EQ(got, expected);
  }
  ASSERT_FALSE(display->indexedByteSpins.isEmpty());
  for (const QSpinBox* spin : display->indexedByteSpins)
    EXPECT_EQ(spin->maximumWidth(), metrics.horizontalAdvance(QStringLiteral("1x2x3")));
}

}  // namespace

}  // namespace prefs_page_layouts_test
