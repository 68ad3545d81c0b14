#include "decode/corvid_data_wrapper.h"

int CorvidData_wrapper::open_mqfile(const QString& path) { return open_qfile(path); }

int CorvidData_wrapper::open_qfile(const QString&) { return -100009; }

int CorvidData_wrapper::open_ldatastream(const QString&, qint64, qint64) { return -100009; }
