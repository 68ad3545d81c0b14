#pragma once
// The folder caption over the image and thumbnail area: a long folder path
// is shortened in the middle so that it takes at most two thirds of the
// visible page's width.
#include <QFont>
#include <QString>

QString fitFolderCaption(const QString& text, const QFont& font, int pageWidth);
