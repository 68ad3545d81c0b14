#pragma once
// A minimal POSIX thread object: start() runs run() on a new joinable
// thread; join() waits for it. The object must outlive its thread.
#include <pthread.h>

class cppThread {
 public:
  cppThread();
  virtual ~cppThread();
  cppThread(const cppThread&) = delete;
  cppThread& operator=(const cppThread&) = delete;

  // False when the thread could not be created (run() has not been called).
  bool start();
  // Waits for a started thread; nothing for one that never started.
  void join();
  bool started() const { return started_; }

  // The thread's entry: calls the object's run().
  static void* thread_func(void* object);

 protected:
  virtual void run() {}

 private:
  pthread_attr_t attributes_;
  pthread_t handle_{};
  bool started_ = false;
};
