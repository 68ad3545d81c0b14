#pragma once
// One slot of the raw image cache and a display request that waits for a
// decode in progress.
#include <QString>
#include <QtGlobal>

class CorvidData_wrapper;

// Slot states.
enum : qint32 {
  RAW_SLOT_FREE = -2,    // usable, no decoder object yet
  RAW_SLOT_OFF = -1,     // switched off (shrinking, out of memory); never chosen
  RAW_SLOT_IDLE = 0,     // holds a finished file (or an emptied record); reusable
  RAW_SLOT_IN_USE = 1,   // lent to the display until processingDone
  RAW_SLOT_BUSY = 2,     // lent to a worker until its result has been handled
};

struct raw_cache_slot_t {
  quint64 stamp = 0;  // the idle slot with the smallest stamp is reused first
  QString name;       // the path as the request gave it
  QString lname;      // the path lower-cased: the key of every lookup
  qint32 state = RAW_SLOT_FREE;
  CorvidData_wrapper* decoder = nullptr;  // owned; null while free or off
};

// What the cache holds, against its budget of usable slots.
struct raw_cache_memory_t {
  qint32 usableSlots = 0;  // slots not switched off: the budget
  qint32 decoders = 0;     // slots with a decoder object
  qint32 holding = 0;      // slots holding a file (busy ones included)
  qint32 busy = 0;         // slots decoding
  qint64 bytes = 0;        // held by the decoder objects: frames, previews, kept buffers
};

struct raw_cache_request_t {
  QString second;  // paired JPEG path, may be empty
  qint32 direction = 0;
  quint32 flags = 0;
};
