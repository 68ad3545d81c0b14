#pragma once
// The process-wide lock of all XMP reading and writing: held by the reader
// and the writer for their whole XMP work, so that the metadata worker
// threads and the GUI thread never overlap in the toolkit. Not recursive;
// neither holder calls the other while holding it.
#include <QMutex>

extern QMutex xmpSerialisingLock;
