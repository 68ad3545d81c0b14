#pragma once
// What the drivers of Qt code share: the application object the program's
// classes need (made once, in LLVMFuzzerInitialize), with the program's
// debug lines dropped (every input writes several, and they would scroll
// the fuzzer's own report away); warnings and worse still go to the error
// stream.
#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>

namespace kmo::fuzz {

inline void startQtCore(const char* driverName) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(driverName), nullptr};
  new QCoreApplication(argc, argv);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
  });
}

}  // namespace kmo::fuzz
