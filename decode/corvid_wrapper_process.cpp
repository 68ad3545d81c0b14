#include "decode/corvid_data_wrapper.h"

void CorvidData_wrapper::corvidProcessFile(QString, qint32) {}

int CorvidData_wrapper::checkImageSupported(const QString&) { return 0; }

int CorvidData_wrapper::checkExifSupported() { return 0; }

bool CorvidData_wrapper::thumbOk() { return thumbOK(kThumbSizeLimit) == 1; }
