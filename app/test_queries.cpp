#include "app/test_queries.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cstring>

#include <xcb/xcb.h>

#include "shortcuts/base/menu_action_defaults.h"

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

}  // namespace

KMO_TestQueries::KMO_TestQueries(std::function<bool()> busy, const QMap<QString, QAction*>& actions,
                                 std::function<QString()> memory, QObject* parent)
    : QObject(parent), busy_(std::move(busy)), actions_(actions), memory_(std::move(memory)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &KMO_TestQueries::answerIfIdle);
}

KMO_TestQueries::~KMO_TestQueries() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void KMO_TestQueries::installIfAsked(std::function<bool()> busy, const QMap<QString, QAction*>& actions,
                                     std::function<QString()> memory, QObject* parent) {
  if (qEnvironmentVariableIsSet("KMO_TEST_QUERIES"))
    new KMO_TestQueries(std::move(busy), actions, std::move(memory), parent);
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
    qDebug().noquote() << "Memory" << words[1] + ":" << memory_();
    return true;
  }
  if (words.size() == 3 && words[0] == "kmo-at") {
    answerMenuPlace(words[1].toInt(), words[2]);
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
  if (!(modal && modal->isVisible()) && busy_()) return;
  for (const QByteArray& token : pendingIdle_)
    qDebug().noquote() << "Idle query answered:" << token;
  pendingIdle_.clear();
}

void KMO_TestQueries::answerMenuPlace(int row, const QByteArray& token) const {
  QString place = QStringLiteral("none");
  QAction* action = row >= 0 && row < actionTableSize
                        ? actions_.value(QString::fromUtf8(menuActionDefaults[row].actionId), nullptr)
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
