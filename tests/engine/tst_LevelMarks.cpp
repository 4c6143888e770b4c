#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PlainDotPlot.h"
#include "TestRegistry.h"
#include "TestStrands.h"
#include "engine/DotPlotEngine.h"
#include "engine/LevelMarks.h"

namespace duvanet::engine {

using duvanet::testing::opposite;
using duvanet::testing::Reference;
using duvanet::testing::referencePlot;

namespace {

using duvanet::testing::Plot;
using duvanet::testing::randomText;

// Text with stretches copied from elsewhere in it, so that high counts occur and the seeded
// path has seeds to find.
std::u16string repeatRich(std::mt19937& rng, const std::u16string& alphabet, long length) {
  std::u16string s = randomText(rng, alphabet, length);
  for (int copies = 0; copies < 6 && length > 40; ++copies) {
    const long size = std::uniform_int_distribution<long>(10, std::min<long>(40, length / 2))(rng);
    const long from = std::uniform_int_distribution<long>(0, length - size)(rng);
    const long to = std::uniform_int_distribution<long>(0, length - size)(rng);
    std::copy_n(s.begin() + from, size, s.begin() + to);
  }
  return s;
}

struct TypeCase {
  tDotPlotType type;
  tMatchEvaluation evaluation;
};

const std::vector<TypeCase>& allTypes() {
  static const std::vector<TypeCase> types = {
      {dptIdentity, meHighest},    {dptDNAHoriz, meHighest},    {dptDNAHoriz, meLowest},
      {dptDNAHoriz, meSummed},     {dptDNAVerti, meHighest},    {dptDNAVerti, meLowest},
      {dptDNAVerti, meSummed},     {dptDNABoth, meHighest},     {dptDNABoth, meLowest},
      {dptDNABoth, meSummed},      {dptLiteralBoth, meHighest}, {dptLiteralHoriz, meSummed},
      {dptLiteralVerti, meLowest},
  };
  return types;
}

// Each bin must be marked exactly when one of its cells has the level in the reference.
QString marksMismatch(const LevelMarks& marks, const Reference& ref) {
  for (int by = 0; by < marks.binsY(); ++by) {
    for (int bx = 0; bx < marks.binsX(); ++bx) {
      bool any = false;
      for (long y = marks.binCellY0(by); y < marks.binCellY0(by + 1); ++y)
        for (long x = marks.binCellX0(bx); x < marks.binCellX0(bx + 1); ++x)
          any = any || ref.at(x, y) == marks.level();
      if (marks.at(bx, by) != any)
        return QStringLiteral("bin %1,%2: %3, expected %4")
            .arg(bx)
            .arg(by)
            .arg(marks.at(bx, by))
            .arg(any);
    }
  }
  return {};
}

}  // namespace

class TestLevelMarks : public QObject {
  Q_OBJECT

 private slots:
  // The marks of random plots of every type and evaluation against the plain loops: random
  // windows, rectangles, bin counts, thread counts and levels (mostly levels that occur, and
  // some that do not), by the full sweep and by the seeded path.
  void marksMatchTheReference_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("sweep, DNA") << int(FloorPath::FullSweep) << "ACGT" << 1u;
    QTest::newRow("sweep, DNA with N") << int(FloorPath::FullSweep) << "ACGTN" << 2u;
    QTest::newRow("sweep, protein") << int(FloorPath::FullSweep) << "ACDEFGHIKLMNPQRSTVWY" << 3u;
    QTest::newRow("seeded, DNA") << int(FloorPath::Seeded) << "ACGT" << 4u;
    QTest::newRow("seeded, protein") << int(FloorPath::Seeded) << "ACDEFGHIKLMNPQRSTVWY" << 5u;
    QTest::newRow("automatic, two letters") << int(FloorPath::Automatic) << "AT" << 6u;
  }

  void marksMatchTheReference() {
    QFETCH(int, path);
    QFETCH(QString, alphabet);
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    const std::u16string letters = alphabet.toStdU16String();
    for (int round = 0; round < 10; ++round) {
      const int w = std::uniform_int_distribution<int>(1, 14)(rng);
      const long lh = std::uniform_int_distribution<long>(w, 120)(rng);
      const long lv = std::uniform_int_distribution<long>(w, 110)(rng);
      const std::u16string h = repeatRich(rng, letters, lh);
      const std::u16string v =
          round % 3 == 0 ? h.substr(0, static_cast<std::size_t>(lv)) : repeatRich(rng, letters, lv);
      for (const TypeCase& type : allTypes()) {
        const bool complement = isDnaType(type.type);
        const Plot plot{h, v, opposite(h, complement), opposite(v, complement)};
        const Reference ref = referencePlot(plot.h, plot.v, plot.hr, plot.vr, w,
                                            strandSetOf(type.type), type.evaluation);
        QVERIFY(ref.filled);
        LevelMarksRequest request;
        request.strands = plot.strands();
        request.windowSize = w;
        request.type = type.type;
        request.evaluation = type.evaluation;
        request.path = static_cast<FloorPath>(path);
        request.threads = 1 + round % 3;
        const long x0 = std::uniform_int_distribution<long>(0, ref.nH - 1)(rng);
        const long y0 = std::uniform_int_distribution<long>(0, ref.nV - 1)(rng);
        request.cells = {x0, y0, std::uniform_int_distribution<long>(1, ref.nH - x0)(rng),
                         std::uniform_int_distribution<long>(1, ref.nV - y0)(rng)};
        request.binsX = std::uniform_int_distribution<int>(1, 9)(rng);
        request.binsY = std::uniform_int_distribution<int>(1, 9)(rng);
        const int highest = maxScore(type.type, type.evaluation, w);
        if (round % 4 == 3) {
          request.level = std::uniform_int_distribution<int>(0, highest)(rng);
        } else {
          // A count of the rectangle, so that marks occur.
          const long x = std::uniform_int_distribution<long>(x0, x0 + request.cells.width - 1)(rng);
          const long y =
              std::uniform_int_distribution<long>(y0, y0 + request.cells.height - 1)(rng);
          request.level = ref.at(x, y);
        }
        const LevelMarksResult result = markLevel(request);
        const QByteArray where = QStringLiteral("type %1 eval %2 W %3 level %4 rect %5,%6 %7x%8")
                                     .arg(int(type.type))
                                     .arg(int(type.evaluation))
                                     .arg(w)
                                     .arg(request.level)
                                     .arg(x0)
                                     .arg(y0)
                                     .arg(request.cells.width)
                                     .arg(request.cells.height)
                                     .toUtf8();
        QVERIFY2(result.isFilled(), where.constData());
        QCOMPARE(result.marks.level(), request.level);
        QCOMPARE(result.marks.cells(), request.cells);
        QCOMPARE(result.marks.binsX(), int(std::min<long>(request.binsX, request.cells.width)));
        QCOMPARE(result.marks.binsY(), int(std::min<long>(request.binsY, request.cells.height)));
        if (request.path == FloorPath::Seeded && request.level > 0)
          QVERIFY2(result.path == FloorPath::Seeded, where.constData());
        if (request.path == FloorPath::FullSweep || request.level == 0)
          QVERIFY2(result.path == FloorPath::FullSweep, where.constData());
        const QString mismatch = marksMismatch(result.marks, ref);
        QVERIFY2(mismatch.isEmpty(), (where + ": " + mismatch.toUtf8()).constData());
      }
    }
  }

  // Wide rows run over several column strips of the kernels, and bins straddle the strips.
  void wideRowsAcrossStrips() {
    std::mt19937 rng(17);
    const std::u16string h = repeatRich(rng, u"ACGT", 2048 * 2 + 500);
    const std::u16string v = repeatRich(rng, u"ACGT", 40);
    const Plot plot{h, v, opposite(h, true), opposite(v, true)};
    const int w = 11;
    const Reference ref =
        referencePlot(plot.h, plot.v, plot.hr, plot.vr, w, StrandSet::BothRev, meSummed);
    for (const int level : {0, 5, 9, 14}) {
      LevelMarksRequest request;
      request.strands = plot.strands();
      request.windowSize = w;
      request.type = dptDNABoth;
      request.evaluation = meSummed;
      request.cells = {0, 0, ref.nH, ref.nV};
      request.binsX = 7;
      request.binsY = 3;
      request.level = level;
      request.path = FloorPath::FullSweep;
      request.threads = 2;
      const LevelMarksResult result = markLevel(request);
      QVERIFY(result.isFilled());
      const QString mismatch = marksMismatch(result.marks, ref);
      QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("level %1: ").arg(level) + mismatch));
    }
  }

  // The request made from a binned grid marks the same bins the grid divides its cells into, and
  // every bin whose highest count is the level is marked.
  void marksLineUpWithTheBinnedGrid() {
    std::mt19937 rng(23);
    const std::u16string h = repeatRich(rng, u"ACGT", 700);
    const std::u16string v = repeatRich(rng, u"ACGT", 650);
    const Plot plot{h, v, opposite(h, true), opposite(v, true)};
    DotPlotComputeRequest plotRequest;
    plotRequest.strands = plot.strands();
    plotRequest.windowSize = 10;
    plotRequest.type = dptDNABoth;
    plotRequest.evaluation = meHighest;
    plotRequest.exactBudgetCells = 1000;
    plotRequest.maxBinsPerSide = 61;
    plotRequest.region = CellRect{35, 20, 600, 590};
    plotRequest.threads = 2;
    const DotPlotComputeResult computed = computeDotPlot(plotRequest);
    QVERIFY(computed.isFilled());
    QVERIFY(!computed.grid.isExact());
    const auto& counts = computed.grid.counts();
    const int highest = *std::max_element(counts.begin(), counts.end());
    QVERIFY(highest > 5);
    for (const int level : {4, highest - 1, highest}) {
      const LevelMarksResult result =
          markLevel(levelMarksRequest(plotRequest, computed.grid, level));
      QVERIFY(result.isFilled());
      QVERIFY(result.marks.fits(computed.grid));
      int marked = 0;
      for (int by = 0; by < computed.grid.binsY(); ++by) {
        for (int bx = 0; bx < computed.grid.binsX(); ++bx) {
          if (computed.grid.at(bx, by) == level) QVERIFY(result.marks.at(bx, by));
          if (computed.grid.at(bx, by) < level) QVERIFY(!result.marks.at(bx, by));
          marked += result.marks.at(bx, by);
        }
      }
      QVERIFY2(marked > 0, qPrintable(QStringLiteral("level %1").arg(level)));
    }
    // Low levels lie under higher counts: bins whose highest count is above the level are marked
    // too, which the highest counts alone cannot tell.
    const LevelMarksResult low = markLevel(levelMarksRequest(plotRequest, computed.grid, 2));
    int hidden = 0;
    for (int by = 0; by < computed.grid.binsY(); ++by)
      for (int bx = 0; bx < computed.grid.binsX(); ++bx)
        hidden += computed.grid.at(bx, by) > 2 && low.marks.at(bx, by);
    QVERIFY(hidden > 0);
  }

  // Rectangles reaching beyond the plot are clipped; more bins than cells give one bin per cell.
  void rectanglesAreClipped() {
    std::mt19937 rng(29);
    const Plot plot{randomText(rng, u"ACGT", 30), randomText(rng, u"ACGT", 25), {}, {}};
    LevelMarksRequest request;
    request.strands = plot.strands();
    request.windowSize = 5;
    request.type = dptIdentity;
    request.cells = {20, -4, 100, 100};
    request.binsX = 50;
    request.binsY = 3;
    request.level = 2;
    const LevelMarksResult result = markLevel(request);
    QVERIFY(result.isFilled());
    QCOMPARE(result.marks.cells(), (CellRect{20, 0, 6, 21}));
    QCOMPARE(result.marks.binsX(), 6);
    QCOMPARE(result.marks.binsY(), 3);
    const Reference ref =
        referencePlot(plot.h, plot.v, plot.hr, plot.vr, 5, StrandSet::Forward, meHighest);
    QVERIFY(marksMismatch(result.marks, ref).isEmpty());

    request.cells = {40, 0, 10, 10};  // wholly outside
    const LevelMarksResult outside = markLevel(request);
    QVERIFY(outside.isFilled());
    QVERIFY(outside.marks.isEmpty());
  }

  // Summed counts of both strand pairs: MaxScore is 3 W.
  void malformedRequestsAreRefused_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("shortenOpposite");
    QTest::addColumn<int>("status");
    QTest::newRow("level below 0") << 6 << -1 << 0 << int(DotPlotStatus::Refused);
    QTest::newRow("level above MaxScore") << 6 << 19 << 0 << int(DotPlotStatus::Refused);
    QTest::newRow("MaxScore itself") << 6 << 18 << 0 << int(DotPlotStatus::Filled);
    QTest::newRow("window 0") << 0 << 0 << 0 << int(DotPlotStatus::Refused);
    QTest::newRow("opposite strand too short") << 6 << 3 << 1 << int(DotPlotStatus::Refused);
    QTest::newRow("window longer than a sequence") << 40 << 3 << 0 << int(DotPlotStatus::TooShort);
  }

  void malformedRequestsAreRefused() {
    QFETCH(int, window);
    QFETCH(int, level);
    QFETCH(int, shortenOpposite);
    QFETCH(int, status);
    std::mt19937 rng(31);
    Plot plot{randomText(rng, u"ACGT", 30), randomText(rng, u"ACGT", 30), {}, {}};
    plot.hr = opposite(plot.h, true);
    plot.vr = opposite(plot.v, true);
    plot.hr.resize(plot.hr.size() - static_cast<std::size_t>(shortenOpposite));
    LevelMarksRequest request;
    request.strands = plot.strands();
    request.windowSize = window;
    request.type = dptDNABoth;
    request.evaluation = meSummed;
    request.cells = {0, 0, 30, 30};
    request.binsX = request.binsY = 4;
    request.level = level;
    const LevelMarksResult result = markLevel(request);
    QCOMPARE(int(result.status), status);
    if (!result.isFilled()) QVERIFY(result.marks.isEmpty());
  }

  // A progress callback that says stop cancels; progress otherwise ends with 1.
  void progressAndCancel() {
    std::mt19937 rng(37);
    const Plot plot{randomText(rng, u"ACGT", 30000), randomText(rng, u"ACGT", 30000), {}, {}};
    LevelMarksRequest request;
    request.strands = plot.strands();
    request.windowSize = 12;
    request.type = dptIdentity;
    request.cells = {0, 0, 30000 - 11, 30000 - 11};
    request.binsX = request.binsY = 300;
    request.level = 3;
    request.threads = 2;
    request.path = FloorPath::FullSweep;
    int calls = 0;
    request.progress = [&calls](double) { return ++calls < 2; };
    const LevelMarksResult cancelled = markLevel(request);
    QCOMPARE(cancelled.status, DotPlotStatus::Cancelled);
    QVERIFY(cancelled.marks.isEmpty());

    request.cells = {0, 0, 3000, 2000};
    double last = -1;
    request.progress = [&last](double fraction) {
      last = fraction;
      return true;
    };
    const LevelMarksResult done = markLevel(request);
    QVERIFY(done.isFilled());
    QCOMPARE(last, 1.0);
  }
};

DUVANET_TEST(TestLevelMarks)

}  // namespace duvanet::engine

#include "tst_LevelMarks.moc"
