#pragma once
// The time budget of one fuzz input. A watchdog thread watches the input
// that runs: once it has taken longer than its budget both on the clock and
// in processor time (a loaded machine slows an input without failing it),
// it prints what overran and by how much and sends SIGABRT to the thread
// that runs the input, so that the sanitizer prints where that thread is
// working and libFuzzer keeps the input as a crash. A unit whose work is not
// bounded by the image it fills and the data it has thus fails the driver
// in seconds, well before libFuzzer's own -timeout.
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kmo::fuzz {

class InputBudget {
 public:
  // Starts an input with a budget in milliseconds; `what` names the unit in
  // the message (a static text).
  static void begin(double budgetMs, const char* what) {
    InputBudget& b = instance();
    b.what_.store(what);
    b.budgetMs_.store(budgetMs);
    b.startWallMs_.store(wallMs());
    b.startCpuMs_.store(cpuMs());
    b.worker_ = pthread_self();
    b.running_.store(true, std::memory_order_release);
  }
  // Widens the budget of the running input, once the size of the image it
  // fills is known.
  static void extend(double ms) {
    InputBudget& b = instance();
    b.budgetMs_.store(b.budgetMs_.load() + ms);
  }
  static void end() { instance().running_.store(false, std::memory_order_release); }
  // What the running input has taken on the clock so far.
  static double elapsedMs() { return wallMs() - instance().startWallMs_.load(); }

 private:
  InputBudget() {
    std::thread([this] { watch(); }).detach();
  }
  static InputBudget& instance() {
    static InputBudget* budget = new InputBudget;  // never destroyed: the watchdog outlives main
    return *budget;
  }
  static double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  static double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
  void watch() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!running_.load(std::memory_order_acquire)) continue;
      const double budget = budgetMs_.load();
      const double wall = wallMs() - startWallMs_.load();
      const double cpu = cpuMs() - startCpuMs_.load();
      if (wall <= budget || cpu <= budget || !running_.load()) continue;
      std::fprintf(stderr,
                   "==%d== INPUT OVER ITS TIME BUDGET: %s has taken %.0f ms on the clock and %.0f ms of processor "
                   "time, its budget is %.0f ms\n",
                   int(getpid()), what_.load(), wall, cpu, budget);
      std::fflush(stderr);
      pthread_kill(worker_, SIGABRT);
      std::this_thread::sleep_for(std::chrono::seconds(5));
      std::abort();
    }
  }

  std::atomic<bool> running_{false};
  std::atomic<const char*> what_{""};
  std::atomic<double> budgetMs_{0}, startWallMs_{0}, startCpuMs_{0};
  pthread_t worker_{};
};

// The rates of a budget, for a sanitizer build on a loaded machine: a fixed
// part for setting up, a part per megabyte of the input and a part per
// megapixel of each image an input fills (each decode of it counted).
constexpr double kBudgetFixedMs = 2000;
constexpr double kBudgetMsPerMegabyte = 250;
constexpr double kBudgetMsPerMegapixel = 1000;

// The budget of an input of `bytes` that fills images of `pixels` in all.
inline double budget_ms(size_t bytes, double pixels = 0) {
  return kBudgetFixedMs + kBudgetMsPerMegabyte * double(bytes) / 1e6 + kBudgetMsPerMegapixel * pixels / 1e6;
}

// Widens the running input's budget by the images of `pixels` in all it
// fills, once the driver knows their size.
inline void budget_pixels(double pixels) { InputBudget::extend(kBudgetMsPerMegapixel * pixels / 1e6); }

// One input's budget for the scope of a driver's call.
class BudgetScope {
 public:
  BudgetScope(double budgetMs, const char* what) { InputBudget::begin(budgetMs, what); }
  ~BudgetScope() { InputBudget::end(); }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;
};

}  // namespace kmo::fuzz
