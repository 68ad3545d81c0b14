#pragma once
// What the DNG host's long operations consult between units of work: a
// sniffer that raises dng_error_user_canceled (through Throw_dng_error)
// when its owner wants the work to stop. Sniff may be called from several
// threads at once.
namespace corvid_dng {

class dng_abort_sniffer {
 public:
  virtual ~dng_abort_sniffer() = default;
  // Consults the sniffer when there is one.
  static void SniffForAbort(dng_abort_sniffer* sniffer) {
    if (sniffer) sniffer->Sniff();
  }

 protected:
  virtual void Sniff() = 0;
};

}  // namespace corvid_dng
