#pragma once
// The file calls of a group transfer: a rename that never replaces, a
// synced copy into a new file, removal, existence, size and checksum. The
// process uses the system's calls; tests and the probe put an instance of
// their own in place to make one step of one member fail, to damage a copy,
// or to hold the transfer between its phases.
#include <QString>
#include <QtGlobal>

// The steps of a group transfer, announced before the calls of each member.
enum class kmo_transfer_step_t {
  Phase1,         // the member goes to its temporary name
  Verify,         // the member's copy is compared with its source
  ReplaceRemove,  // the file the member replaces is set aside
  Phase2,         // the member takes its final name
  SourceRemove,   // the source of a member copied across file systems goes
};

class KMO_TransferIO {
 public:
  virtual ~KMO_TransferIO() = default;

  // Gives `from` the name `to` unless a file named `to` exists: the rename
  // never replaces. False with errno set on failure (EXDEV when the two lie
  // on different file systems).
  virtual bool renameNoReplace(const QString& from, const QString& to);
  // Copies the content of `from` into the new file `to` (an existing `to`
  // is refused) and syncs it to the disk; a failed copy leaves no `to`.
  virtual bool copyFile(const QString& from, const QString& to);
  virtual bool removeFile(const QString& path);
  // True when a file (or link) of that name exists.
  virtual bool exists(const QString& path);
  // The size in bytes, -1 when it cannot be read.
  virtual qint64 size(const QString& path);
  // fileMD5Base64 of the path.
  virtual QString checksum(const QString& path);

  // Announces the calls of `step` for member `member` (from 0).
  virtual void enterStep(kmo_transfer_step_t step, int member);
  // Called once every member carries its temporary name and before any
  // takes its final name.
  virtual void betweenPhases();
};

// Writes all of data to the open file, going on after short writes and
// interruptions; false with errno set when a write fails.
bool kmo_write_all(int fd, const char* data, qint64 size);

// The instance in use; the system's calls unless replaced.
KMO_TransferIO& kmo_transfer_io();
// Puts `io` in place (null restores the system's calls) and answers the one
// in place before. The instance stays owned by the caller.
KMO_TransferIO* set_kmo_transfer_io(KMO_TransferIO* io);

// The system's calls, with the calls of one step of one member made to fail
// (errno `error`), and optionally each copy damaged after it was written:
// one byte changed, the size kept, as a bad disk or cable would leave it.
class KMO_FaultyTransferIO : public KMO_TransferIO {
 public:
  struct fault_t {
    bool active = false;
    kmo_transfer_step_t step = kmo_transfer_step_t::Phase1;
    int member = 0;
  };

  explicit KMO_FaultyTransferIO(fault_t fault, bool corruptCopies = false, int error = 5 /* EIO */)
      : fault_(fault), corrupt_(corruptCopies), error_(error) {}

  bool renameNoReplace(const QString& from, const QString& to) override;
  bool copyFile(const QString& from, const QString& to) override;
  bool removeFile(const QString& path) override;
  QString checksum(const QString& path) override;
  qint64 size(const QString& path) override;
  void enterStep(kmo_transfer_step_t step, int member) override;

  // How many calls were made to fail.
  int failures() const { return failures_; }

 private:
  bool failsNow();

  fault_t fault_;
  bool corrupt_;
  int error_;
  bool armed_ = false;
  int failures_ = 0;
};

// Replaces the transfer calls for the life of the object.
class KMO_ScopedTransferIO {
 public:
  explicit KMO_ScopedTransferIO(KMO_TransferIO* io) : previous_(set_kmo_transfer_io(io)) {}
  ~KMO_ScopedTransferIO() { set_kmo_transfer_io(previous_); }
  KMO_ScopedTransferIO(const KMO_ScopedTransferIO&) = delete;
  KMO_ScopedTransferIO& operator=(const KMO_ScopedTransferIO&) = delete;

 private:
  KMO_TransferIO* previous_;
};
