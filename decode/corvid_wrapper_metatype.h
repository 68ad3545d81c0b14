#pragma once
// Decoder objects travel between threads as plain pointers in queued signals.
#include <QMetaType>

class CorvidData_wrapper;

Q_DECLARE_OPAQUE_POINTER(CorvidData_wrapper*)
Q_DECLARE_METATYPE(CorvidData_wrapper*)
