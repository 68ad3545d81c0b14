#pragma once
// Widget tests: a page or dialog as the user meets it, written out as text
// and held against a file kept beside the test. The text follows the
// layouts from the top widget down: every layout with its margins and
// spacing, every item with its place (grid cell and span, or box index and
// stretch) and alignment, every control with its text, whether it is shown
// and enabled, its value, range and choices. A control moved to another
// cell, a group left out of its layout, a label shown that should start
// hidden, a box enabled that should start greyed, a choice missing from a
// list: each changes the text.
//
// Sizes are left out: many follow the measures of the platform's fonts.
// What the code sets about them is kept: a size limit set (not its value),
// the size policy, a font made bold, italic or larger.
//
// Each line also holds what the code sets on a control beyond its value: a
// cursor, the focus and context-menu policies, drops accepted, mouse
// tracking, a style sheet, an icon, a window's modality; for item views their
// model's shape and their selection and editing modes.
//
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QAction>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace kmo::test {

namespace layout_snapshot_detail {

inline QString oneLine(QString text) {
  const QString home = QDir::homePath();
  const QString temp = QDir::tempPath();
  if (!home.isEmpty() && home != QStringLiteral("/")) text.replace(home, QStringLiteral("<home>"));
  if (!temp.isEmpty() && temp != QStringLiteral("/")) text.replace(temp, QStringLiteral("<temp>"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return text;
}

inline QString alignmentText(Qt::Alignment a) {
  return a == Qt::Alignment() ? QString() : QStringLiteral(" align=%1").arg(int(a), 0, 16);
}

// A grid whose rows and columns are spaced apart differently has no one
// spacing: both are given then.
inline QString marginsText(const QLayout* l) {
  const QMargins m = l->contentsMargins();
  QString text = QStringLiteral("margins=%1,%2,%3,%4 spacing=%5")
                     .arg(m.left())
                     .arg(m.top())
                     .arg(m.right())
                     .arg(m.bottom())
                     .arg(l->spacing());
  if (const auto* grid = qobject_cast<const QGridLayout*>(l); grid && l->spacing() < 0)
    text += QStringLiteral(" columns=%1 rows=%2").arg(grid->horizontalSpacing()).arg(grid->verticalSpacing());
  return text;
}

// What the code set on `w` beyond its value: its cursor, size limits (set or
// not), size policy, focus and context-menu policies, drops, tracking,
// fonts, style sheet and modality.
inline QString setupText(const QWidget* w) {
  QString s;
  if (w->testAttribute(Qt::WA_SetCursor)) s += QStringLiteral(" cursor=%1").arg(int(w->cursor().shape()));
  if (w->minimumWidth() > 0) s += QStringLiteral(" minw");
  if (w->minimumHeight() > 0) s += QStringLiteral(" minh");
  if (w->maximumWidth() < QWIDGETSIZE_MAX) s += QStringLiteral(" maxw");
  if (w->maximumHeight() < QWIDGETSIZE_MAX) s += QStringLiteral(" maxh");
  const QSizePolicy p = w->sizePolicy();
  s += QStringLiteral(" sp=%1/%2").arg(int(p.horizontalPolicy()), 0, 16).arg(int(p.verticalPolicy()), 0, 16);
  if (p.horizontalStretch() || p.verticalStretch())
    s += QStringLiteral(" stretch=%1/%2").arg(p.horizontalStretch()).arg(p.verticalStretch());
  if (p.hasHeightForWidth()) s += QStringLiteral(" hfw");
  s += QStringLiteral(" focus=%1").arg(int(w->focusPolicy()), 0, 16);
  if (w->contextMenuPolicy() != Qt::DefaultContextMenu) s += QStringLiteral(" menu=%1").arg(int(w->contextMenuPolicy()));
  if (w->acceptDrops()) s += QStringLiteral(" drops");
  if (w->hasMouseTracking()) s += QStringLiteral(" tracking");
  if (w->autoFillBackground()) s += QStringLiteral(" fill");
  if (w->testAttribute(Qt::WA_DeleteOnClose)) s += QStringLiteral(" deleteonclose");
  if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) s += QStringLiteral(" mousethrough");
  if (w->testAttribute(Qt::WA_SetPalette)) s += QStringLiteral(" palette");
  if (w->testAttribute(Qt::WA_SetFont)) {
    const QFont f = w->font();
    const qreal base = QApplication::font().pointSizeF();
    s += QStringLiteral(" font");
    if (f.bold()) s += QStringLiteral(" bold");
    if (f.italic()) s += QStringLiteral(" italic");
    if (base > 0 && f.pointSizeF() > 0) s += QStringLiteral("x%1").arg(f.pointSizeF() / base, 0, 'f', 2);
  }
  if (!w->styleSheet().isEmpty()) s += QStringLiteral(" style=\"%1\"").arg(oneLine(w->styleSheet()).simplified());
  if (w->isWindow() && w->windowModality() != Qt::NonModal) s += QStringLiteral(" modal=%1").arg(int(w->windowModality()));
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (!b->icon().isNull()) s += QStringLiteral(" icon");
    if (!b->shortcut().isEmpty()) s += QStringLiteral(" key=%1").arg(b->shortcut().toString(QKeySequence::PortableText));
    if (b->autoRepeat()) s += QStringLiteral(" repeat");
    if (!b->autoExclusive() && b->isCheckable() && qobject_cast<const QRadioButton*>(b)) s += QStringLiteral(" nonexclusive");
  }
  if (const auto* t = qobject_cast<const QToolButton*>(w)) {
    s += QStringLiteral(" tbs=%1").arg(int(t->toolButtonStyle()));
    if (t->autoRaise()) s += QStringLiteral(" raise");
    if (t->popupMode() != QToolButton::DelayedPopup) s += QStringLiteral(" popup=%1").arg(int(t->popupMode()));
    if (t->defaultAction()) s += QStringLiteral(" action=\"%1\"").arg(oneLine(t->defaultAction()->text()));
  }
  if (const auto* pb = qobject_cast<const QPushButton*>(w)) {
    if (pb->isFlat()) s += QStringLiteral(" flat");
    if (pb->isDefault()) s += QStringLiteral(" default");
    if (pb->menu()) s += QStringLiteral(" withmenu");
  }
  if (const auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->textFormat() != Qt::AutoText) s += QStringLiteral(" format=%1").arg(int(l->textFormat()));
    if (l->openExternalLinks()) s += QStringLiteral(" links");
    if (l->textInteractionFlags() != Qt::LinksAccessibleByMouse)
      s += QStringLiteral(" interact=%1").arg(int(l->textInteractionFlags()), 0, 16);
    if (l->pixmap(Qt::ReturnByValue).isNull() == false) s += QStringLiteral(" pixmap");
    if (l->buddy()) s += QStringLiteral(" buddy");
  }
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
    if (e->validator()) s += QStringLiteral(" validator");
    if (e->echoMode() != QLineEdit::Normal) s += QStringLiteral(" echo=%1").arg(int(e->echoMode()));
    if (e->isClearButtonEnabled()) s += QStringLiteral(" clearbutton");
  }
  if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    QStringList data;
    for (int i = 0; i < c->count(); ++i) {
      const QVariant d = c->itemData(i);
      if (d.isValid()) data << oneLine(d.toString());
      if (!c->itemIcon(i).isNull()) data << QStringLiteral("icon");
    }
    if (!data.isEmpty()) s += QStringLiteral(" data={%1}").arg(data.join(QLatin1Char(',')));
    if (c->maxVisibleItems() != 10) s += QStringLiteral(" visible=%1").arg(c->maxVisibleItems());
    if (c->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow)
      s += QStringLiteral(" adjust=%1").arg(int(c->sizeAdjustPolicy()));
  }
  if (const auto* sp = qobject_cast<const QAbstractSpinBox*>(w)) {
    if (!sp->specialValueText().isEmpty()) s += QStringLiteral(" special=\"%1\"").arg(oneLine(sp->specialValueText()));
    if (sp->wrapping()) s += QStringLiteral(" wrap");
    if (!sp->keyboardTracking()) s += QStringLiteral(" notracking");
    if (sp->isAccelerated()) s += QStringLiteral(" accel");
    if (sp->buttonSymbols() != QAbstractSpinBox::UpDownArrows) s += QStringLiteral(" buttons=%1").arg(int(sp->buttonSymbols()));
    if (sp->alignment() != (Qt::AlignLeft | Qt::AlignVCenter)) s += alignmentText(sp->alignment());
  }
  if (const auto* sl = qobject_cast<const QAbstractSlider*>(w)) {
    if (!sl->hasTracking()) s += QStringLiteral(" notracking");
    if (sl->invertedAppearance()) s += QStringLiteral(" inverted");
    if (const auto* slider = qobject_cast<const QSlider*>(w))
      if (slider->tickPosition() != QSlider::NoTicks)
        s += QStringLiteral(" ticks=%1/%2").arg(int(slider->tickPosition())).arg(slider->tickInterval());
  }
  if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
    if (const QAbstractItemModel* m = v->model())
      s += QStringLiteral(" model=%1x%2").arg(m->rowCount(v->rootIndex())).arg(m->columnCount(v->rootIndex()));
    s += QStringLiteral(" select=%1/%2 edit=%3 dnd=%4")
             .arg(int(v->selectionMode()))
             .arg(int(v->selectionBehavior()))
             .arg(int(v->editTriggers()), 0, 16)
             .arg(int(v->dragDropMode()));
    if (v->alternatingRowColors()) s += QStringLiteral(" alternate");
    if (v->iconSize().isValid()) s += QStringLiteral(" iconsize=%1x%2").arg(v->iconSize().width()).arg(v->iconSize().height());
  }
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
    if (g->isFlat()) s += QStringLiteral(" flat");
    if (g->alignment() != Qt::AlignLeft) s += alignmentText(Qt::Alignment(g->alignment()));
  }
  if (const auto* t = qobject_cast<const QTabWidget*>(w)) {
    for (int i = 0; i < t->count(); ++i) {
      if (!t->isTabEnabled(i)) s += QStringLiteral(" tab%1-disabled").arg(i);
      if (!t->tabToolTip(i).isEmpty()) s += QStringLiteral(" tab%1-tip=\"%2\"").arg(i).arg(oneLine(t->tabToolTip(i)));
    }
  }
  return s;
}

// What a control shows and lets the user do, on one line.
inline QString widgetText(const QWidget* w) {
  QString s = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
    s += QStringLiteral(" #") + w->objectName();
  if (w->isWindow() && !w->windowTitle().isEmpty()) s += QStringLiteral(" title=\"%1\"").arg(oneLine(w->windowTitle()));
  if (w->isHidden() && !w->isWindow()) s += QStringLiteral(" hidden");
  if (w->testAttribute(Qt::WA_ForceDisabled)) s += QStringLiteral(" disabled");
  s += setupText(w);
  // Properties the code sets for its style sheets and its own bookkeeping
  // (a button's mode, a batch flag, a fixed width).
  for (const QByteArray& name : w->dynamicPropertyNames()) {
    // (A cached icon's key differs from run to run; a fixed width follows
    // the fonts' measures.)
    if (name.startsWith("_q_") || name == "kmoIconKey" || name == "fixed_width") continue;
    const QVariant value = w->property(name.constData());
    if (value.canConvert<QString>()) s += QStringLiteral(" %1=%2").arg(QString::fromLatin1(name), oneLine(value.toString()));
  }
  if (!w->toolTip().isEmpty()) s += QStringLiteral(" tip=\"%1\"").arg(oneLine(w->toolTip()));
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(b->text()));
    if (b->isCheckable()) s += b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
  } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(l->text()));
    if (l->wordWrap()) s += QStringLiteral(" wrap");
    s += alignmentText(l->alignment());
  } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(g->title()));
    if (g->isCheckable()) s += g->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
  } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << oneLine(c->itemText(i));
    s += QStringLiteral(" current=%1 {%2}").arg(c->currentIndex()).arg(items.join(QStringLiteral(" | ")));
    if (c->isEditable()) s += QStringLiteral(" editable");
  } else if (const auto* sp = qobject_cast<const QSpinBox*>(w)) {
    s += QStringLiteral(" %1 in %2..%3 step %4 \"%5\"/\"%6\"")
             .arg(sp->value())
             .arg(sp->minimum())
             .arg(sp->maximum())
             .arg(sp->singleStep())
             .arg(sp->prefix(), sp->suffix());
  } else if (const auto* dp = qobject_cast<const QDoubleSpinBox*>(w)) {
    s += QStringLiteral(" %1 in %2..%3 step %4 decimals %5 \"%6\"/\"%7\"")
             .arg(dp->value())
             .arg(dp->minimum())
             .arg(dp->maximum())
             .arg(dp->singleStep())
             .arg(dp->decimals())
             .arg(dp->prefix(), dp->suffix());
  } else if (const auto* de = qobject_cast<const QDateTimeEdit*>(w)) {
    s += QStringLiteral(" %1 format \"%2\"").arg(de->dateTime().toString(Qt::ISODate), de->displayFormat());
  } else if (const auto* sl = qobject_cast<const QAbstractSlider*>(w)) {
    s += QStringLiteral(" %1 in %2..%3 step %4/%5 orient %6")
             .arg(sl->value())
             .arg(sl->minimum())
             .arg(sl->maximum())
             .arg(sl->singleStep())
             .arg(sl->pageStep())
             .arg(int(sl->orientation()));
  } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(e->text()));
    if (!e->placeholderText().isEmpty()) s += QStringLiteral(" placeholder=\"%1\"").arg(oneLine(e->placeholderText()));
    if (e->maxLength() != 32767) s += QStringLiteral(" maxlen=%1").arg(e->maxLength());
    if (e->isReadOnly()) s += QStringLiteral(" readonly");
  } else if (const auto* lw = qobject_cast<const QListWidget*>(w)) {
    QStringList items;
    for (int i = 0; i < lw->count(); ++i) items << oneLine(lw->item(i)->text());
    s += QStringLiteral(" current=%1 {%2}").arg(lw->currentRow()).arg(items.join(QStringLiteral(" | ")));
  } else if (const auto* t = qobject_cast<const QTabWidget*>(w)) {
    QStringList tabs;
    for (int i = 0; i < t->count(); ++i) tabs << oneLine(t->tabText(i));
    s += QStringLiteral(" current=%1 {%2}").arg(t->currentIndex()).arg(tabs.join(QStringLiteral(" | ")));
  } else if (const auto* te = qobject_cast<const QTextEdit*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(te->toPlainText()));
  } else if (const auto* pe = qobject_cast<const QPlainTextEdit*>(w)) {
    s += QStringLiteral(" \"%1\"").arg(oneLine(pe->toPlainText()));
  }
  return s;
}

inline void writeWidget(const QWidget* w, int depth, QStringList& out);

inline void writeLayout(const QLayout* layout, int depth, QStringList& out) {
  const QString pad(depth * 2, QLatin1Char(' '));
  out << pad + QString::fromLatin1(layout->metaObject()->className()) + QLatin1Char(' ') + marginsText(layout) +
             alignmentText(layout->alignment());
  const auto* grid = qobject_cast<const QGridLayout*>(layout);
  const auto* box = qobject_cast<const QBoxLayout*>(layout);
  const auto* form = qobject_cast<const QFormLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    QString place;
    if (grid) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      place = QStringLiteral("[%1,%2 %3x%4]").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
    } else if (box) {
      place = QStringLiteral("[%1 stretch %2]").arg(i).arg(box->stretch(i));
    } else if (form) {
      int row = 0;
      QFormLayout::ItemRole role = QFormLayout::LabelRole;
      form->getItemPosition(i, &row, &role);
      place = QStringLiteral("[%1 role %2]").arg(row).arg(int(role));
    } else {
      place = QStringLiteral("[%1]").arg(i);
    }
    place += alignmentText(item->alignment());
    const QString itemPad(depth * 2 + 2, QLatin1Char(' '));
    if (QWidget* w = item->widget()) {
      out << itemPad + place;
      writeWidget(w, depth + 2, out);
    } else if (QLayout* inner = item->layout()) {
      out << itemPad + place;
      writeLayout(inner, depth + 2, out);
    } else if (QSpacerItem* spacer = item->spacerItem()) {
      out << itemPad + place +
                 QStringLiteral(" spacer %1x%2 policy %3/%4")
                     .arg(spacer->sizeHint().width())
                     .arg(spacer->sizeHint().height())
                     .arg(int(spacer->sizePolicy().horizontalPolicy()))
                     .arg(int(spacer->sizePolicy().verticalPolicy()));
    }
  }
}

inline void writeWidget(const QWidget* w, int depth, QStringList& out) {
  const QString pad(depth * 2, QLatin1Char(' '));
  out << pad + widgetText(w);
  // Composite controls (a combo box's field, a spin box's editor, a scroll
  // area's bars) are described by their own line.
  if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QListWidget*>(w) ||
      qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
      qobject_cast<const QLineEdit*>(w))
    return;
  if (const auto* stack = qobject_cast<const QStackedWidget*>(w)) {
    for (int i = 0; i < stack->count(); ++i) writeWidget(stack->widget(i), depth + 1, out);
    return;
  }
  if (const auto* scroll = qobject_cast<const QScrollArea*>(w)) {
    if (scroll->widget()) writeWidget(scroll->widget(), depth + 1, out);
    return;
  }
  if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
    for (int i = 0; i < tabs->count(); ++i) writeWidget(tabs->widget(i), depth + 1, out);
    return;
  }
  if (w->layout()) writeLayout(w->layout(), depth + 1, out);
}

}  // namespace layout_snapshot_detail

// The text of `root` and everything its layouts hold.
inline QString layoutSnapshot(const QWidget* root) {
  QStringList out;
  layout_snapshot_detail::writeWidget(root, 0, out);
  return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Holds a text made by a test against DIR/NAME.txt (or writes it under
// KMO_UPDATE_LAYOUT_GOLDEN=1); a difference names the first line that
// differs and the last heading ("== ...") above it.
inline void expectTextMatchesGolden(const QString& made, const QString& dir, const QString& name) {
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".txt");
  QFile file(path);
  if (qEnvironmentVariableIntValue("KMO_UPDATE_LAYOUT_GOLDEN") == 1) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(made.toUtf8());
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QStringList want = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  const QStringList got = made.split(QLatin1Char('\n'));
  QString heading;
  for (int i = 0; i < qMin(want.size(), got.size()); ++i) {
    if (want.at(i).startsWith(QLatin1String("== "))) heading = want.at(i);
    if (want.at(i) != got.at(i)) {
      ADD_FAILURE() << name.toStdString() << " line " << (i + 1) << " " << heading.toStdString()
                    << "\n  want: " << want.at(i).toStdString() << "\n  got:  " << got.at(i).toStdString();
      return;
    }
  }
  EXPECT_EQ(got.size(), want.size()) << name.toStdString() << ": a different number of lines";
}

// Holds the snapshot of `root` against DIR/NAME.txt.
inline void expectLayoutMatchesGolden(const QWidget* root, const QString& dir, const QString& name) {
  expectTextMatchesGolden(layoutSnapshot(root), dir, name);
}

}  // namespace kmo::test
