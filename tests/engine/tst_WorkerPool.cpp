// The worker pool: every slice is worked once, whatever threads could be started.

#include <QTest>
#include <atomic>
#include <memory>
#include <vector>

#include "AddressSpaceCap.h"
#include "TestRegistry.h"
#include "engine/WorkerPool.h"

using namespace duvanet::engine;

namespace {

// Runs the pool over `slices` slices and tells whether each was worked exactly once.
bool everySliceOnce(std::int64_t slices, int threads, bool withProgress, bool* finished) {
  auto worked = std::make_unique<std::atomic<int>[]>(std::size_t(slices));
  const WorkerFunction work = [&](std::int64_t begin, std::int64_t end, WorkerShared& shared) {
    for (std::int64_t i = begin; i < end; ++i) worked[std::size_t(i)].fetch_add(1);
    shared.addDone(end - begin);
  };
  const ProgressCallback progress = [](double) { return true; };
  *finished =
      runOnWorkers(slices, threads, double(slices), withProgress ? progress : nullptr, work);
  for (std::int64_t i = 0; i < slices; ++i)
    if (worked[std::size_t(i)].load() != 1) return false;
  return true;
}

}  // namespace

class TestWorkerPool : public QObject {
  Q_OBJECT

 private slots:
  void everySliceOnce_data() {
    QTest::addColumn<qint64>("slices");
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("progress");
    QTest::newRow("one thread") << qint64(1000) << 1 << false;
    QTest::newRow("one thread, progress") << qint64(1000) << 1 << true;
    QTest::newRow("four threads") << qint64(1000) << 4 << false;
    QTest::newRow("four threads, progress") << qint64(1000) << 4 << true;
    QTest::newRow("more threads than slices") << qint64(3) << 16 << true;
    QTest::newRow("every core") << qint64(777) << 0 << true;
  }
  void everySliceOnce() {
    QFETCH(qint64, slices);
    QFETCH(int, threads);
    QFETCH(bool, progress);
    bool finished = false;
    QVERIFY(::everySliceOnce(slices, threads, progress, &finished));
    QVERIFY(finished);
  }

  // A thousand threads asked for where only a few can be created (the address space leaves no
  // room for more stacks): the work is done by the threads that started and the calling one,
  // each slice once, instead of ending the program. Runs in a child process whose address space
  // is capped (not under AddressSanitizer, which reserves far more than the cap).
  void threadsThatCannotStart_data() {
    QTest::addColumn<bool>("progress");
    QTest::newRow("without progress") << false;
    QTest::newRow("with progress") << true;
  }
  void threadsThatCannotStart() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address space cap does not work under AddressSanitizer");
#else
    QFETCH(bool, progress);
    // Room for a few 8 MB thread stacks, far fewer than a thousand.
    const int result = duvanet::testing::runCapped(qint64{48} << 20, [&] {
      bool finished = false;
      const bool once = ::everySliceOnce(100000, 1000, progress, &finished);
      return once && finished ? 0 : 1;
    });
    QCOMPARE(result, 0);
#endif
  }
};

DUVANET_TEST(TestWorkerPool)
#include "tst_WorkerPool.moc"
