/*
 * Turns a path into a bus request and a fallback command, launching neither.
 */
#include "fileops/base/reveal_plan.h"

#include <QFileInfo>
#include <QUrl>

kmo_reveal_plan_t revealPlan(const QString& path, bool isFolder) {
  const QFileInfo info(path);
  kmo_reveal_plan_t plan;
  if (!isFolder) plan.busMethod = QStringLiteral("ShowItems");
  plan.uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
  plan.fallbackProgram = QStringLiteral("xdg-open");
  // For the file /a/b.txt this gives /a, since xdg-open would open the file itself.
  plan.fallbackArguments = QStringList{isFolder ? info.absoluteFilePath() : info.absolutePath()};
  return plan;
}
