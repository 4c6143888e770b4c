#include <QTest>
#include <random>
#include <utility>

#include "TestRegistry.h"
#include "core/SequenceList.h"
#include "core/StrandTransforms.h"

namespace duvanet::core {

class TestStrandTransforms : public QObject {
  Q_OBJECT

 private slots:
  void reverseComplement_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("complement");
    QTest::addColumn<int>("code");
    QTest::newRow("empty") << QString() << QString() << -1;
    QTest::newRow("ACGTN-") << "ACGTN-"
                            << "-NACGT" << 0;
    QTest::newRow("case kept") << "AcG"
                               << "CgT" << 0;
    QTest::newRow("ambiguity codes") << "RYKMBVDH"
                                     << "DHBVKMRY" << 0;
    QTest::newRow("lower-case ambiguity codes") << "rykmbvdhswn"
                                                << "nwsdhbvkmry" << 0;
    QTest::newRow("pass-through symbols") << ".?-"
                                          << "-?." << 0;
    QTest::newRow("u is not in the table") << "acgu"
                                           << "ucgt" << 4;
    QTest::newRow("leftmost unknown reported") << "XAX"
                                               << "XTX" << 1;
    QTest::newRow("blank") << "AC GT"
                           << "AC GT" << 3;
    QTest::newRow("line break") << "AC\r\nGT"
                                << "AC\n\rGT" << 3;
    QTest::newRow("break after an unknown") << "AZ\nT"
                                            << "A\nZT" << 2;
    QTest::newRow("other letters") << "EFIJLOPQZefijlopqz"
                                   << "zqpoljifeZQPOLJIFE" << 1;
    QTest::newRow("non-ASCII") << QStringLiteral("A\u00C4T") << QStringLiteral("A\u00C4T") << 2;
    QTest::newRow("single symbol") << "G"
                                   << "C" << 0;
  }

  void reverseComplement() {
    QFETCH(QString, source);
    QFETCH(QString, complement);
    QFETCH(int, code);
    QString dest = QStringLiteral("stale");
    QCOMPARE(tSequenceList::ReverseComplementDNA(source, dest), code);
    QCOMPARE(dest, complement);
    QCOMPARE(dest.size(), source.size());

    // The same variable as source and destination.
    QString same = source;
    QCOMPARE(tSequenceList::ReverseComplementDNA(same, same), code);
    QCOMPARE(same, complement);

    // Applied to its own output it gives the first text back.
    QString back;
    tSequenceList::ReverseComplementDNA(dest, back);
    QCOMPARE(back, source);
  }

  void complementTable() {
    const QString from = QStringLiteral("ACGTRYSWKMBVDHNacgtryswkmbvdhn");
    const QString to = QStringLiteral("TGCAYRSWMKVBHDNtgcayrswmkvbhdn");
    for (qsizetype i = 0; i < from.size(); ++i) {
      QString dest;
      QCOMPARE(tSequenceList::ReverseComplementDNA(QString(from[i]), dest), 0);
      QCOMPARE(dest, QString(to[i]));
    }
  }

  void revert_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reverted");
    QTest::addColumn<bool>("result");
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("abc") << "abc"
                         << "cba" << true;
    QTest::newRow("single") << "x"
                            << "x" << true;
    QTest::newRow("breaks and blanks") << "a b\r\n"
                                       << "\n\rb a" << true;
  }

  void revert() {
    QFETCH(QString, source);
    QFETCH(QString, reverted);
    QFETCH(bool, result);
    QString dest = QStringLiteral("stale");
    QCOMPARE(tSequenceList::RevertSequence(source, dest), result);
    QCOMPARE(dest, reverted);
    QString same = source;
    QCOMPARE(tSequenceList::RevertSequence(same, same), result);
    QCOMPARE(same, reverted);
  }

  void reverseComplementRecord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("resultName");
    QTest::addColumn<QString>("resultData");
    QTest::newRow("plain") << "seq one"
                           << "AACGTx"
                           << "seq one (reverse complement)"
                           << "xACGTT";
    QTest::newRow("already marked") << "a (reverse complement)"
                                    << "GC"
                                    << "a (reverse complement) (reverse complement)"
                                    << "GC";
    QTest::newRow("empty data") << "e" << QString() << "e (reverse complement)" << QString();
    QTest::newRow("empty name") << QString() << "a"
                                << " (reverse complement)"
                                << "t";
    QTest::newRow("odd length, a character outside the table in the middle")
        << "m" << QString::fromUtf8("gA\u00e9Tc") << "m (reverse complement)"
        << QString::fromUtf8("gA\u00e9Tc");
    QTest::newRow("surrogate pair")
        << "s" << QString::fromUtf8("A\U0001F600C") << "s (reverse complement)"
        << QString::fromUtf8("G\U0001F600T")
               .replace(1, 2,
                        QString::fromUtf8("\U0001F600").right(1) +
                            QString::fromUtf8("\U0001F600").left(1));
  }

  void reverseComplementRecord() {
    QFETCH(QString, name);
    QFETCH(QString, data);
    QFETCH(QString, resultName);
    QFETCH(QString, resultData);
    tSequence source;
    source.Name = name;
    source.Data = data;
    const tSequence result = duvanet::core::reverseComplementRecord(source);
    QCOMPARE(result.Name, resultName);
    QCOMPARE(result.Data, resultData);
    QCOMPARE(source.Data, data);  // the source is left as it was
    // A record handed over by moving is turned in place, to the same result.
    const tSequence moved = duvanet::core::reverseComplementRecord(std::move(source));
    QCOMPARE(moved.Data, resultData);
  }

  // The record's data, and every piece of it, is exactly ReverseComplementDNA's, at every length
  // and mix of codes.
  void reverseComplementRecordMatchesTheTransform() {
    std::mt19937 rng(5);
    const QString alphabet = QString::fromUtf8("ACGTUacgtuRYKMSWBDHVNrykmswbdhvn-*x\u00e9\u0416");
    for (int length = 0; length < 40; ++length) {
      tSequence source;
      for (int i = 0; i < length; ++i)
        source.Data += alphabet[std::uniform_int_distribution<int>(0, alphabet.size() - 1)(rng)];
      QString expected;
      tSequenceList::ReverseComplementDNA(source.Data, expected);
      QCOMPARE(duvanet::core::reverseComplementRecord(source).Data, expected);
      // And piece by piece, from every start.
      for (int from = 0; from < length; ++from) {
        const int count = std::uniform_int_distribution<int>(1, length - from)(rng);
        std::u16string piece(std::size_t(count), u'?');
        duvanet::core::reverseComplementPiece(source.Data, from, count, piece.data());
        QCOMPARE(QStringView(piece), QStringView(expected).mid(from, count));
      }
    }
  }
};

DUVANET_TEST(TestStrandTransforms)

}  // namespace duvanet::core

#include "tst_StrandTransforms.moc"
