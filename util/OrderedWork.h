#pragma once
// Independent jobs done on several threads while their results are used in order on the
// calling thread, for work (decoding a book's records) whose output is written in sequence.
#include <cstddef>
#include <functional>
#include <vector>

namespace qm {

struct TOrderedWork {
  size_t Count = 0;    // jobs 0 to Count - 1
  size_t Threads = 0;  // workers besides the caller; 0 does every job on the caller
  // How many jobs may be done but not yet used: job i starts only after Use(i - Ahead) returned,
  // so its results can live in slot i % Ahead.
  size_t Ahead = 1;
  std::function<void(size_t job)> Produce;  // on a worker
  std::function<void(size_t job)> Use;      // on the caller, in increasing order
};

// Runs every job. An exception of Produce(i) reaches the caller in place of Use(i), after
// Use(0) to Use(i - 1); one of Use stops the work. No worker outlives the call.
void RunOrderedWork(const TOrderedWork& work);

// Workers worth starting for `jobs` jobs on this machine.
size_t WorkerThreadsFor(size_t jobs);

// RunOrderedWork with as many workers as are worth starting (none unless `parallel`), each job's
// results in a Slot of the work's own, used again once they were used.
template <typename Slot, typename Produce, typename Use>
void RunOrderedWorkInSlots(size_t count, bool parallel, Produce produce, Use use) {
  const size_t threads = parallel ? WorkerThreadsFor(count) : 0;
  const size_t ahead = 2 * threads + 1;
  std::vector<Slot> slots(ahead);
  RunOrderedWork({count, threads, ahead, [&](size_t job) { produce(job, slots[job % ahead]); },
                  [&](size_t job) { use(job, slots[job % ahead]); }});
}

}  // namespace qm
