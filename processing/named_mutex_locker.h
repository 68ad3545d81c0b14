#pragma once
// Holds a mutex for a scope and, on release, logs "Leaving mutex at" with
// the name of the holder, so that the debug log shows who held the lock.
#include <QDebug>
#include <QMutex>
#include <QString>

class named_mutex_locker {
 public:
  named_mutex_locker(QMutex& mutex, const char* name) : mutex_(mutex), name_(name) { mutex_.lock(); }
  ~named_mutex_locker() {
    mutex_.unlock();
    qDebug() << "Leaving mutex at" << name_;
  }
  named_mutex_locker(const named_mutex_locker&) = delete;
  named_mutex_locker& operator=(const named_mutex_locker&) = delete;

 private:
  QMutex& mutex_;
  const char* name_;
};
