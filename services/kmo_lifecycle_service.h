#pragma once
// What the program's life cycle offers the other features: whether GPU
// rendering may be switched on, the raw data's working space and the
// display's colour management published for the workers, and the check of
// the configured global folders. The lifecycle controller implements it.
class kmo_lifecycle_service {
 public:
  // Whether GPU rendering may be switched on.
  virtual bool GPURenderingPossible() = 0;
  // The working space of raw data for both raw processors (an index of the
  // output colour spaces).
  virtual void setInternalRawProfile(int index) = 0;
  // Publishes the display's colour management for the worker threads.
  virtual void publishDisplayColorManagement() = 0;
  // Reports the configured global folders that are missing or unusable.
  virtual int checkGlobalFolders() = 0;

 protected:
  ~kmo_lifecycle_service() = default;
};
