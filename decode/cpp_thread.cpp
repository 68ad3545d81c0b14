/*
 * Wraps one pthread, with started_ recording whether there is a handle left to join.
 */
#include "decode/cpp_thread.h"

cppThread::cppThread() {
  pthread_attr_init(&attributes_);
  pthread_attr_setdetachstate(&attributes_, PTHREAD_CREATE_JOINABLE);
}

cppThread::~cppThread() {
  join();
  pthread_attr_destroy(&attributes_);
}

bool cppThread::start() {
  if (started_) return true;
  started_ = pthread_create(&handle_, &attributes_, &cppThread::thread_func, this) == 0;
  return started_;
}

void cppThread::join() {
  if (!started_) return;
  pthread_join(handle_, nullptr);
  // Clearing the flag keeps a repeated join() off the finished handle and lets start() create
  // another thread.
  started_ = false;
}

void* cppThread::thread_func(void* object) {
  static_cast<cppThread*>(object)->run();
  return nullptr;
}
