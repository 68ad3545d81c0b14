#pragma once
// Decisions of the shortcut editing road that need no window: whether a
// stored editor geometry is still usable, and the text of the question
// about keys bound to more than one action.
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

// The stored editor geometry when it is at least 101 pixels wide and its
// overlap with some screen's available area is wider than 200 and taller
// than 100 pixels; otherwise the null rectangle.
QRect checkedEditorGeometry(const QRect& saved, const QList<QRect>& screens);

// Whether the editor takes its stored geometry: wider than 40 and narrower
// than 100 widths of "M", taller than 20 and lower than 50 line heights.
bool editorGeometryFits(const QRect& saved, int mWidth, int lineHeight);

// The question shown when the edited keys bind one key to several actions:
// one line per key, in key order, with its actions' descriptions.
QString duplicateKeysQuestion(const QMap<QString, QStringList>& duplicates);
