#pragma once
// One decoder thread of the H.265 engine: it takes requests from its queue,
// feeds them to its own decoder, collects the pictures and finishes the
// requests.
#include <QHash>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

typedef void de265_decoder_context;  // as libde265 declares it
struct kmo_de265_request_t;
class KMO_H265_Engine;

class KMO_H265_Engine_Thread : public QThread {
 public:
  KMO_H265_Engine_Thread(const KMO_H265_Engine* engine, int queueIndex, int decoderThreads,
                         std::atomic<int>* slotLoad);
  ~KMO_H265_Engine_Thread() override;

  // Cleared by the engine's breakAll; also the cancel flag while feeding.
  std::atomic<int> running{1};

  // True once run() has ended; ended() waits for it up to the time given.
  bool hasEnded() const;
  bool ended(int waitMs);

  // Dispatches one request by kind; false for a quit request of its engine.
  bool processnextrequest(kmo_de265_request_t* request);
  void submit2decoder(kmo_de265_request_t* request);
  void cleardata(kmo_de265_request_t* request);
  // Takes one picture from the decoder; false when none was ready.
  bool fetchresult();

 protected:
  void run() override;

 private:
  bool ensureDecoder();
  // A request of several blocks is decoded on as many decoders of their own
  // as the thread has decoder workers, each block on one of them: the
  // blocks are separate pictures (the tiles of an image), which one decoder
  // takes one after another whatever its workers.
  bool decodesSideBySide(kmo_de265_request_t* request);
  void decodeBlocksSideBySide(kmo_de265_request_t* request);
  bool ensureLanes(int count);
  void freeDecoders();
  // Decodes what was fed until every request in the decoder is answered,
  // the decoder has nothing more to give, a deadline passes or the thread
  // is stopped. Idle steps back off instead of spinning.
  void decodeInFlight();
  void finishInFlight(int status);
  void complete(quint32 identifier, kmo_de265_request_t* request, int status);

  const KMO_H265_Engine* engine_;
  quint32 nextRequestId = 1;
  int pendingCount = 0;
  int queueIndex;
  int decoderThreads;
  de265_decoder_context* decoder = nullptr;
  std::vector<de265_decoder_context*> lanes_;
  QHash<quint32, kmo_de265_request_t*> inFlight;
  std::atomic<int>* slotLoad;

  mutable std::mutex endLock_;
  std::condition_variable endSignal_;
  bool ended_ = false;
};
