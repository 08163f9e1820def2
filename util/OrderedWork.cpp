#include "util/OrderedWork.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {

namespace {

// Past four, the writing of the results is what the work waits for.
constexpr size_t kMostWorkers = 4;

// The cores this process may run on (taskset and cpusets narrow them), at least one.
size_t CoresForThisProcess() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    return std::max(CPU_COUNT(&allowed), 1);
  return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

class TWorkQueue {
 public:
  explicit TWorkQueue(const TOrderedWork& work)
      : work_(work), ahead_(std::max<size_t>(work.Ahead, 1)), done_(work.Count) {}

  // A worker's life: take the next job the window allows, do it, report it.
  void Work() {
    for (;;) {
      size_t job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return stop_ || next_ == work_.Count || next_ < used_ + ahead_; });
        if (stop_ || next_ == work_.Count) return;
        job = next_++;
      }
      std::exception_ptr failure;
      try {
        work_.Produce(job);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      done_[job] = {true, failure};
      changed_.notify_all();
    }
  }

  // The caller's part: each job's results in turn, as soon as they are there.
  void UseInOrder() {
    for (size_t job = 0; job < work_.Count; ++job) {
      std::exception_ptr failure;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[job].finished; });
        failure = done_[job].failure;
      }
      if (failure) std::rethrow_exception(failure);
      work_.Use(job);
      std::lock_guard lock(mutex_);
      ++used_;
      changed_.notify_all();
    }
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }

 private:
  struct TOutcome {
    bool finished = false;
    std::exception_ptr failure;
  };

  const TOrderedWork& work_;
  const size_t ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  size_t used_ = 0;
  bool stop_ = false;
  std::vector<TOutcome> done_;
};

class TWorkers {
 public:
  TWorkers(TWorkQueue& queue, size_t count) : queue_(queue) {
    threads_.reserve(count);
    // Workers start with the interrupting signals blocked, so those reach the caller's thread,
    // where a save in progress can clean up after itself in step with what it is doing.
    sigset_t interrupts, saved;
    sigemptyset(&interrupts);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &saved);
    try {
      for (size_t i = 0; i < count; ++i) threads_.emplace_back([&queue] { queue.Work(); });
    } catch (const std::system_error&) {
      // With the workers that did start, or none, the jobs still get done.
    }
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  }
  bool Started() const { return !threads_.empty(); }
  ~TWorkers() {
    queue_.Stop();
    for (std::thread& t : threads_) t.join();
  }

 private:
  TWorkQueue& queue_;
  std::vector<std::thread> threads_;
};

}  // namespace

void RunOrderedWork(const TOrderedWork& work) {
  if (work.Threads == 0 || work.Count < 2) {
    for (size_t job = 0; job < work.Count; ++job) {
      work.Produce(job);
      work.Use(job);
    }
    return;
  }
  TWorkQueue queue(work);
  const TWorkers workers(queue, std::min(work.Threads, work.Count));
  if (workers.Started()) {
    queue.UseInOrder();
    return;
  }
  RunOrderedWork({work.Count, 0, work.Ahead, work.Produce, work.Use});
}

size_t WorkerThreadsFor(size_t jobs) {
  const size_t cores = CoresForThisProcess();
  if (jobs < 2 || cores < 2) return 0;  // one worker beside a waiting caller gains nothing
  return std::min({cores, jobs, kMostWorkers});
}

}  // namespace qm
