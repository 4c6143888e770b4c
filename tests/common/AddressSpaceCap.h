#pragma once

// Runs a piece of a test in a child process whose address space is capped, so that a test can
// show that some work fits into a given memory, or that running out of memory is handled.
// Not usable under AddressSanitizer, which reserves far more address space than any cap.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cstdlib>
#include <functional>
#include <vector>

namespace duvanet::testing {

/// What runCapped reports when the child could not set up its cap or ended by a signal.
inline constexpr int kCapSetupFailed = 250;
inline constexpr int kChildCrashed = 251;
inline constexpr int kChildThrew = 252;

/// Forks; the child caps its address space at what it has mapped now plus extraBytes, runs
/// body and exits with its result. Returns the child's exit code (kChildCrashed when it was
/// ended by a signal, for instance aborted by an allocation failure nobody caught).
inline int runCapped(qint64 extraBytes, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return kCapSetupFailed;
  if (child == 0) {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) _exit(kCapSetupFailed);
    const long pages = status.readAll().split(' ').value(0).toLong();
    rlimit cap{};
    getrlimit(RLIMIT_AS, &cap);
    cap.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(extraBytes);
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(kCapSetupFailed);
    try {
      _exit(body());
    } catch (...) {
      _exit(kChildThrew);
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return kCapSetupFailed;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildCrashed;
}

/// Takes up the memory a capped child could still get without mapping more (freed heap blocks,
/// the reserved room of the allocator's other arenas), all but `leave` bytes, and gives it back
/// when destroyed: what the child allocates next must fit into what is left.
class HeapBallast {
 public:
  explicit HeapBallast(std::size_t leave = std::size_t{512} << 10) {
    constexpr std::size_t kBlock = std::size_t{64} << 10;
    m_blocks.reserve(std::size_t{1} << 16);
    while (m_blocks.size() < m_blocks.capacity()) {
      void* block = std::malloc(kBlock);
      if (block == nullptr) break;
      m_blocks.push_back(block);
    }
    for (std::size_t left = 0; left < leave && !m_blocks.empty(); left += kBlock) {
      std::free(m_blocks.back());
      m_blocks.pop_back();
    }
  }
  ~HeapBallast() {
    for (void* block : m_blocks) std::free(block);
  }
  HeapBallast(const HeapBallast&) = delete;
  HeapBallast& operator=(const HeapBallast&) = delete;

 private:
  std::vector<void*> m_blocks;
};

}  // namespace duvanet::testing
