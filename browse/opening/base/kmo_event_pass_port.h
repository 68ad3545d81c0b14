#pragma once
// A nested pass of the GUI thread's event loop, run by roads that wait for
// an asynchronous answer while the user's input stays blocked.
class KMO_EventPassPort {
 public:
  virtual ~KMO_EventPassPort() = default;
  // Processes pending events, user input excluded, for at most `ms`.
  virtual void processEvents(int ms) = 0;
  // The same with user input processed too.
  virtual void processAllEvents(int ms) { processEvents(ms); }
};

// Runs the calling thread's own event loop.
class KMO_EventLoopPass : public KMO_EventPassPort {
 public:
  void processEvents(int ms) override;
  void processAllEvents(int ms) override;
};
