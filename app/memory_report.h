#pragma once
// One line telling what the program's memory holds: the process's resident
// memory, the C allocator's, and what each cache holds against its budget.
// Answers a test query (app/test_queries.h); benchmarks read it over long
// runs.
#include <QString>

class KMO_MainWindow;

QString kmo_memoryReport(KMO_MainWindow& w);
