#pragma once
// The folder with the application's documents and scripts.
#include <QDir>
#include <QString>

// The installed data folder: "share/kelmora" beside the program's folder
// (in the build tree and in an installation alike), else the one the
// system's data locations hold; the override when one is set.
QDir PDFsAndScriptsDir();
// The program's icon as installed with it: the hicolor theme's scalable
// icon in "share" beside the program's folder, else in the system's data
// locations; empty when neither holds it.
QString programIconFile();
// Test code: the folder to answer instead (empty: the search above).
void setPDFsAndScriptsDirOverride(const QString& folder);
