#include "app/test_queries.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>

#include "context/kmo_context.h"
#include "culling/base/kmo_culling.h"
#include "fileops/base/kmo_undo_stack.h"
#include "panels/kmo_dnd_label.h"
#include "shortcuts/base/menu_action_defaults.h"
#include "views/kmo_view_grid.h"

namespace {

constexpr int kMessageBytes = 20;

// The entry to click on the way to `action`: the action itself in an open
// menu, or the entry of an open menu or of the menu bar that opens a
// submenu holding it (at `depth` levels above it). An action may sit in
// several menus (a context menu too): each is followed.
bool entryToward(QAction* action, int depth, QWidget*& menu, QAction*& entry, int& entryDepth) {
  if (depth > 4) return false;
  const QList<QWidget*> holders = action->associatedWidgets();
  for (QWidget* widget : holders)
    if ((qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) && widget->isVisible()) {
      menu = widget;
      entry = action;
      entryDepth = depth;
      return true;
    }
  for (QWidget* widget : holders)
    if (auto* holder = qobject_cast<QMenu*>(widget);
        holder && entryToward(holder->menuAction(), depth + 1, menu, entry, entryDepth))
      return true;
  return false;
}

// The width of `widget` that its ancestors up to `top` leave on the screen.
int shownWidth(const QWidget* widget, const QWidget* top) {
  QRect shown = widget->rect();
  for (const QWidget* w = widget; w != top && w->parentWidget(); w = w->parentWidget()) {
    shown.translate(w->pos());
    shown &= w->parentWidget()->rect();
  }
  return std::max(0, shown.width());
}

// The texts a bottom-bar item shows, in the order of its children.
QString itemTexts(const QWidget* item, const QStatusBar* bar) {
  QStringList texts;
  QList<const QWidget*> parts{item};
  for (const QWidget* child : item->findChildren<QWidget*>()) parts << child;
  for (const QWidget* part : parts) {
    if (!part->isVisible()) continue;
    if (const auto* button = qobject_cast<const QAbstractButton*>(part)) {
      const QString text = button->text();
      const bool cut =
          !text.isEmpty() && button->fontMetrics().horizontalAdvance(text) > shownWidth(button, bar);
      texts << text + (cut ? QStringLiteral("(cut)") : QString());
    } else if (const auto* label = qobject_cast<const QLabel*>(part)) {
      texts << label->text();
    } else if (const auto* list = qobject_cast<const QComboBox*>(part)) {
      texts << list->currentText();
    }
  }
  return texts.join(QLatin1Char(','));
}

// A path as one word of an answer.
QString encodedPath(const QString& path) { return QString::fromLatin1(QUrl::toPercentEncoding(path, "/")); }

}  // namespace

KMO_TestQueries::KMO_TestQueries(kmo_test_query_sources_t sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
  if (sources_.culling) sources_.culling->keepWriteNotes();
  QCoreApplication::instance()->installNativeEventFilter(this);
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &KMO_TestQueries::answerIfIdle);
}

KMO_TestQueries::~KMO_TestQueries() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void KMO_TestQueries::installIfAsked(kmo_test_query_sources_t sources, QObject* parent) {
  if (qEnvironmentVariableIsSet("KMO_TEST_QUERIES")) new KMO_TestQueries(std::move(sources), parent);
}

bool KMO_TestQueries::nativeEventFilter(const QByteArray& eventType, void* message, long*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 8 || client->type != XCB_ATOM_NONE) return false;
  const char* data = reinterpret_cast<const char*>(client->data.data8);
  const QList<QByteArray> words = QByteArray(data, int(qstrnlen(data, kMessageBytes))).split(' ');
  if (words.size() == 2 && words[0] == "kmo-idle") {
    pendingIdle_.push_back(words[1]);
    return true;
  }
  if (words.size() == 2 && words[0] == "kmo-memory") {
    qDebug().noquote() << "Memory" << words[1] + ":" << (sources_.memory ? sources_.memory() : QString());
    return true;
  }
  if (words.size() == 3 && words[0] == "kmo-at") {
    answerMenuPlace(words[1].toInt(), words[2]);
    return true;
  }
  if (words.size() == 3 && words[0] == "kmo-act") {
    answerActionState(words[1].toInt(), words[2]);
    return true;
  }
  // The questions of a word and a token, answered at once.
  using answer_t = void (KMO_TestQueries::*)(const QByteArray&) const;
  static const std::pair<const char*, answer_t> kAnswers[] = {
      {"kmo-text", &KMO_TestQueries::answerShownTexts}, {"kmo-shown", &KMO_TestQueries::answerShownFile},
      {"kmo-xmp", &KMO_TestQueries::answerXmpWrites},   {"kmo-undo", &KMO_TestQueries::answerUndoTop},
      {"kmo-geom", &KMO_TestQueries::answerGeometry},
  };
  if (words.size() != 2) return false;
  for (const auto& [word, answer] : kAnswers)
    if (words[0] == word) {
      (this->*answer)(words[1]);
      return true;
    }
  return false;
}

void KMO_TestQueries::answerIfIdle() {
  if (pendingIdle_.empty()) return;
  // The loop announces each wait, also one that events already queued
  // (a posted call, a timer due, window events) will end at once.
  if (QAbstractEventDispatcher::instance()->hasPendingEvents()) return;
  const QWidget* modal = QApplication::activeModalWidget();
  if (!(modal && modal->isVisible()) && sources_.busy && sources_.busy()) return;
  for (const QByteArray& token : pendingIdle_)
    qDebug().noquote() << "Idle query answered:" << token;
  pendingIdle_.clear();
}

void KMO_TestQueries::answerMenuPlace(int row, const QByteArray& token) const {
  QString place = QStringLiteral("none");
  QAction* action = row >= 0 && row < actionTableSize && sources_.actions
                        ? sources_.actions->value(QString::fromUtf8(menuActionDefaults[row].actionId), nullptr)
                        : nullptr;
  QWidget* menu = nullptr;
  QAction* entry = nullptr;
  int depth = 0;
  if (action && entryToward(action, 0, menu, entry, depth)) {
    const QMenuBar* bar = qobject_cast<QMenuBar*>(menu);
    const QRect rect = bar ? bar->actionGeometry(entry) : static_cast<QMenu*>(menu)->actionGeometry(entry);
    const QPoint centre = menu->mapToGlobal(rect.center());
    place = QStringLiteral("%1 %2 %3")
                .arg(depth == 0 ? QStringLiteral("item") : QStringLiteral("submenu"))
                .arg(centre.x())
                .arg(centre.y());
  }
  qDebug().noquote() << "Menu place" << token + ":" << place;
}

void KMO_TestQueries::answerActionState(int row, const QByteArray& token) const {
  const QAction* action = row >= 0 && row < actionTableSize && sources_.actions
                              ? sources_.actions->value(QString::fromUtf8(menuActionDefaults[row].actionId), nullptr)
                              : nullptr;
  const QString state = action ? QStringLiteral("enabled=%1 checked=%2 visible=%3")
                                     .arg(int(action->isEnabled()))
                                     .arg(int(action->isChecked()))
                                     .arg(int(action->isVisible()))
                               : QStringLiteral("none");
  qDebug().noquote() << "Action state" << token + ":" << state;
}

void KMO_TestQueries::answerShownTexts(const QByteArray& token) const {
  const auto* window = qobject_cast<const QWidget*>(parent());
  QStringList fields;
  fields << QStringLiteral("title=") + (window ? window->windowTitle() : QString());
  const KMO_ViewGrid* grid = window ? window->findChild<KMO_ViewGrid*>() : nullptr;
  const QLabel* message = grid ? grid->messageLabel : nullptr;
  fields << QStringLiteral("message=") + (message && message->isVisible() ? message->text() : QString());
  if (const QStatusBar* bar = window ? window->findChild<QStatusBar*>() : nullptr)
    for (const QWidget* item : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (item->isVisible() && item->objectName().startsWith(QLatin1String("sb_")))
        fields << item->objectName() + QLatin1Char('=') + itemTexts(item, bar);
  qDebug().noquote() << "Shown texts" << token + ":" << fields.join(QStringLiteral(" | "));
}

void KMO_TestQueries::answerShownFile(const QByteArray& token) const {
  const QString file = sources_.context ? sources_.context->currentFile() : QString();
  const QString folder = sources_.context ? sources_.context->currentFolder() : QString();
  const QString target = sources_.culling ? sources_.culling->targetFile() : QString();
  qDebug().noquote() << "Shown file" << token + ":"
                     << QStringLiteral("file=%1 folder=%2 target=%3")
                            .arg(encodedPath(file), encodedPath(folder), encodedPath(target));
}

void KMO_TestQueries::answerXmpWrites(const QByteArray& token) const {
  QStringList words;
  if (sources_.culling)
    for (const kmo_xmp_write_note_t& note : sources_.culling->takeWriteNotes())
      // Joined, not filled in: an encoded path holds '%' and digits.
      words << QStringList{encodedPath(note.file), encodedPath(note.paired), QString::number(note.mask, 16),
                           QString::number(note.rating), QString::number(note.label),
                           QString::number(int(note.written))}
                   .join(QLatin1Char(','));
  qDebug().noquote() << "XMP writes" << token + ":" << words.join(QLatin1Char(' '));
}

void KMO_TestQueries::answerUndoTop(const QByteArray& token) const {
  QStringList words;
  const KMO_Undo_record newest = sources_.undo ? sources_.undo->newest() : KMO_Undo_record();
  words << QStringLiteral("count=%1").arg(sources_.undo ? sources_.undo->size() : 0)
        << QStringLiteral("type=%1").arg(newest.type)
        << QStringLiteral("pushes=%1").arg(sources_.undo ? sources_.undo->pushes : 0)
        << QStringLiteral("pops=%1").arg(sources_.undo ? sources_.undo->pops : 0)
        << QStringLiteral("clears=%1").arg(sources_.undo ? sources_.undo->clears : 0);
  for (const KMO_Undo_item& item : newest.items) {
    words << QStringLiteral("item=") + encodedPath(item.path)
          << QStringLiteral("old=%1,%2").arg(item.rating).arg(item.label);
    for (const KMO_Undo_filePair& pair : item.files)
      words << QStringLiteral("pair=%1>%2").arg(encodedPath(pair.from), encodedPath(pair.to));
  }
  qDebug().noquote() << "Undo top" << token + ":" << words.join(QLatin1Char(' '));
}

void KMO_TestQueries::answerGeometry(const QByteArray& token) const {
  const auto* window = qobject_cast<const QWidget*>(parent());
  QString text = QStringLiteral("none");
  if (window) {
    const QRect frame = window->frameGeometry();
    const Qt::WindowStates states = window->windowState();
    const int state = (states & Qt::WindowMinimized ? 1 : 0) | (states & Qt::WindowMaximized ? 2 : 0) |
                      (states & Qt::WindowFullScreen ? 4 : 0);
    text = QStringLiteral("id=%1 x=%2 y=%3 w=%4 h=%5 minw=%6 minh=%7 state=%8 visible=%9")
               .arg(window->internalWinId())
               .arg(frame.x())
               .arg(frame.y())
               .arg(window->width())
               .arg(window->height())
               .arg(window->minimumWidth())
               .arg(window->minimumHeight())
               .arg(state)
               .arg(int(window->isVisible()));
  }
  qDebug().noquote() << "Window geometry" << token + ":" << text;
}
