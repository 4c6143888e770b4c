#include <zlib.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "SequenceListFixtures.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/ByteSource.h"
#include "core/FileError.h"
#include "core/GzipByteSource.h"
#include "core/SequenceList.h"
#include "core/TextFile.h"

using namespace duvanet::core;
using duvanet::testing::gzipMembers;
using duvanet::testing::gzipped;
using duvanet::testing::readBytes;
using duvanet::testing::writeBytes;

namespace {

using duvanet::testing::datas;

const QString kData = QStringLiteral(DUVANET_TEST_DATA_DIR "/formats/");

// Bytes that compress poorly, so that even the compressed file spans several read pieces.
QByteArray randomText(qsizetype size, unsigned seed) {
  std::mt19937 random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = "ACGTacgt\n>;x \r"[random() % 14];
  return bytes;
}

// The source's bytes read in pieces of the given size.
QByteArray readAll(ByteSource& source, qint64 piece) {
  QByteArray all;
  QByteArray buffer(piece, Qt::Uninitialized);
  qint64 n = 0;
  while ((n = source.read(buffer.data(), piece)) > 0) all.append(buffer.constData(), n);
  return all;
}

// Reads a gzip file whole through GzipByteSource; the reason of the FileError, or "".
QString gzipFailure(const QString& path, bool readAhead) {
  try {
    GzipByteSource source(std::make_unique<FileByteSource>(path), readAhead);
    readAll(source, 4096);
    return QString();
  } catch (const FileError& error) {
    return error.fileName() == path ? error.reason() : QStringLiteral("<other file named>");
  }
}

// Bytes in memory handed out in pieces of at most the given size, as a pipe hands them out, so
// that headers, member boundaries and trailers fall across reads.
class TrickleSource : public ByteSource {
 public:
  TrickleSource(QByteArray bytes, qint64 piece) : m_bytes(std::move(bytes)), m_piece(piece) {}
  qint64 read(char* data, qint64 size) override {
    const qint64 n = std::min({size, m_piece, m_bytes.size() - m_at});
    std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
    m_at += n;
    return n;
  }
  const QString& fileName() const override { return m_name; }

 private:
  QByteArray m_bytes;
  qint64 m_piece;
  qint64 m_at = 0;
  QString m_name = QStringLiteral("trickle.gz");
};

// The optional fields of a gzip member's header; a null QByteArray leaves a field out.
struct HeaderFields {
  QByteArray extra;
  QByteArray name;
  QByteArray comment;
  bool headerCrc = false;
};

// One gzip member with the given header fields, written field by field (zlib's gzip writer
// leaves them out): raw deflate data between a header and a CRC-32 and length trailer.
// A memory level of 1 makes blocks of about a hundred symbols, fixed and dynamic ones.
QByteArray gzipMember(const QByteArray& data, const HeaderFields& fields, int memoryLevel = 8) {
  QByteArray member("\x1f\x8b\x08", 3);
  member += char((fields.headerCrc ? 0x02 : 0) | (fields.extra.isNull() ? 0 : 0x04) |
                 (fields.name.isNull() ? 0 : 0x08) | (fields.comment.isNull() ? 0 : 0x10));
  member += QByteArray("\x00\x00\x00\x00\x00\x03", 6);  // no time, no extra flags, Unix
  if (!fields.extra.isNull()) {
    member += char(fields.extra.size() & 0xFF);
    member += char(fields.extra.size() >> 8);
    member += fields.extra;
  }
  if (!fields.name.isNull()) member += fields.name + '\0';
  if (!fields.comment.isNull()) member += fields.comment + '\0';
  if (fields.headerCrc) {
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(member.constData()), uInt(member.size()));
    member += char(crc & 0xFF);
    member += char(crc >> 8 & 0xFF);
  }
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  QByteArray packed(qsizetype(deflateBound(&z, uLong(data.size()))) + 16, Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = uInt(packed.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  packed.resize(qsizetype(z.total_out));
  deflateEnd(&z);
  if (!done) return {};
  member += packed;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
  for (const uLong word : {crc, uLong(data.size())})
    for (int shift = 0; shift < 32; shift += 8) member += char(word >> shift & 0xFF);
  return member;
}

// The reason of the FileError that reading the bytes whole raises, or "".
QString trickleFailure(const QByteArray& bytes, qint64 piece, bool readAhead) {
  try {
    GzipByteSource source(std::make_unique<TrickleSource>(bytes, piece), readAhead);
    readAll(source, 4093);
    return QString();
  } catch (const FileError& error) {
    return error.fileName() == "trickle.gz" ? error.reason() : QStringLiteral("<other file named>");
  }
}

}  // namespace

class TestGzip : public QObject {
  Q_OBJECT

 private slots:
  // The decompressed bytes are exactly the original ones, with and without reading ahead, in
  // small and large pieces, for one member and for many (BGZF), also empty members among them.
  void decompress_data() {
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QByteArray>("original");
    const QByteArray large = randomText(5 << 20, 1);
    QTest::newRow("empty member") << gzipped(QByteArray()) << QByteArray();
    QTest::newRow("small") << gzipped("ACGT\n") << QByteArray("ACGT\n");
    QTest::newRow("5 MiB, one member") << gzipped(large) << large;
    QTest::newRow("5 MiB, level 1") << gzipped(large, 1) << large;
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < large.size(); at += 65280) blocks.append(large.mid(at, 65280));
    blocks.append(QByteArray());  // BGZF ends with an empty member
    QTest::newRow("5 MiB in BGZF-sized members") << gzipMembers(blocks) << large;
    QTest::newRow("members of one byte")
        << gzipMembers({"A", "C", "", "G", "T"}) << QByteArray("ACGT");
  }

  void decompress() {
    QFETCH(QByteArray, compressed);
    QFETCH(QByteArray, original);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.gz");
    QVERIFY(writeBytes(path, compressed));
    for (const bool readAhead : {false, true}) {
      for (const qint64 piece : {qint64(1), qint64(4093), qint64(3 << 20)}) {
        if (piece == 1 && original.size() > 100000) continue;
        GzipByteSource source(std::make_unique<FileByteSource>(path), readAhead);
        const QByteArray bytes = readAll(source, piece);
        QCOMPARE(bytes.size(), original.size());
        QVERIFY(bytes == original);
        char more = 0;
        QCOMPARE(source.read(&more, 1), qint64(0));  // stays at its end
      }
    }
  }

  void failures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = gzipped(randomText(300000, 2));
    QTest::newRow("empty file") << QByteArray() << "not a gzip file";
    QTest::newRow("plain text") << QByteArray(">a\nACGT\n") << "not a gzip file";
    QTest::newRow("one byte") << QByteArray("\x1f") << "not a gzip file";
    QTest::newRow("header only") << good.first(10) << "truncated";
    QTest::newRow("cut in the data") << good.first(good.size() / 2) << "truncated";
    QTest::newRow("trailer missing") << good.first(good.size() - 8) << "truncated";
    QTest::newRow("trailer cut") << good.first(good.size() - 3) << "truncated";
    QByteArray crc = good;
    crc[crc.size() - 8] = char(crc[crc.size() - 8] ^ 0x55);
    QTest::newRow("wrong CRC") << crc << "damaged";
    QByteArray length = good;
    length[length.size() - 1] = char(length[length.size() - 1] ^ 0x01);
    QTest::newRow("wrong length") << length << "damaged";
    QByteArray data = good;
    for (qsizetype i = 100; i < 200; ++i) data[i] = char(0xFF);
    QTest::newRow("corrupt data") << data << "damaged";
    QTest::newRow("garbage after a member") << good + "trailing"
                                            << "damaged";
    QTest::newRow("second member cut") << good + good.first(20) << "truncated";
    QTest::newRow("a lone magic byte after a member") << good + "\x1f"
                                                      << "truncated";
  }

  void failures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.fa.gz");
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(gzipFailure(path, false), reason);
    QCOMPARE(gzipFailure(path, true), reason);
  }

  // Members whose headers carry the optional fields gzip writers may add (a BGZF block size in
  // the extra field, a file name, a comment, a header CRC), also fields longer than the input
  // read at a time, read in pieces from one byte upwards so that every field and every member
  // boundary falls across reads somewhere.
  void headerFieldsAndPieces_data() {
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QByteArray>("original");
    const QByteArray text = randomText(70000, 5);
    const QByteArray bgzfExtra("BC\x02\x00\x34\x12", 6);
    QTest::newRow("file name") << gzipMember(text, {{}, "x.fa", {}, false}) << text;
    QTest::newRow("all fields and a header CRC")
        << gzipMember(text, {bgzfExtra, "x.fa", "made for a test", true}) << text;
    QTest::newRow("empty fields") << gzipMember(text, {"", "", "", true}) << text;
    QTest::newRow("name longer than a read of input")
        << gzipMember(text, {{}, QByteArray(300000, 'n'), {}, true}) << text;
    QTest::newRow("extra field of 65535 bytes")
        << gzipMember(text, {QByteArray(65535, '\xAB'), {}, "c", true}) << text;
    QTest::newRow("BGZF blocks with fields")
        << gzipMember(text.first(30000), {bgzfExtra, {}, {}, false}) +
               gzipMember(text.sliced(30000), {bgzfExtra, "second", {}, true}) +
               gzipMember({}, {bgzfExtra, {}, {}, false})
        << text;
  }

  void headerFieldsAndPieces() {
    QFETCH(QByteArray, compressed);
    QFETCH(QByteArray, original);
    QVERIFY(!compressed.isEmpty());
    for (const bool readAhead : {false, true}) {
      for (const qint64 piece : {qint64(1), qint64(7), qint64(4096), qint64(1) << 30}) {
        if (piece == 1 && compressed.size() > 200000) continue;
        GzipByteSource source(std::make_unique<TrickleSource>(compressed, piece), readAhead);
        const QByteArray bytes = readAll(source, 4093);
        QCOMPARE(bytes.size(), original.size());
        QVERIFY(bytes == original);
      }
    }
  }

  // Broken headers and trailers, and errors in a later member, told apart as zlib told them:
  // the method and flags are judged once both bytes are there, the CRC before the length.
  void headerAndTrailerFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray text = randomText(20000, 6);
    const QByteArray plain = gzipMember(text, {});
    const QByteArray named = gzipMember(text, {"ex", "name.fa", "comment", true});
    QByteArray method = plain;
    method[2] = 7;
    QTest::newRow("method not deflate") << method << "damaged";
    QTest::newRow("method byte alone, not deflate") << method.first(3) << "truncated";
    QTest::newRow("method byte alone") << plain.first(3) << "truncated";
    QByteArray reserved = plain;
    reserved[3] = char(0x20);
    QTest::newRow("reserved flag") << reserved << "damaged";
    QByteArray headerCrc = named;
    headerCrc[4] = char(headerCrc[4] ^ 0x01);  // the time, covered by the header CRC
    QTest::newRow("wrong header CRC") << headerCrc << "damaged";
    QTest::newRow("cut in the fixed header") << plain.first(7) << "truncated";
    QTest::newRow("cut in the extra length") << named.first(11) << "truncated";
    QTest::newRow("cut in the extra field") << named.first(13) << "truncated";
    QTest::newRow("cut in the name") << named.first(17) << "truncated";
    QTest::newRow("cut in the comment") << named.first(24) << "truncated";
    QTest::newRow("cut in the header CRC") << named.first(31) << "truncated";
    QByteArray crc = plain;
    crc[crc.size() - 8] = char(crc[crc.size() - 8] ^ 0x55);
    QTest::newRow("wrong CRC, length cut") << crc.first(crc.size() - 2) << "damaged";
    QTest::newRow("wrong CRC, CRC cut") << crc.first(crc.size() - 6) << "truncated";
    QTest::newRow("right CRC, length cut") << plain.first(plain.size() - 2) << "truncated";
    QTest::newRow("second member: wrong CRC") << plain + crc << "damaged";
    QTest::newRow("second member: wrong header CRC") << plain + headerCrc << "damaged";
    QTest::newRow("second member: cut in the name") << plain + named.first(17) << "truncated";
    QTest::newRow("second member: reserved flag") << named + reserved << "damaged";
  }

  void headerAndTrailerFailures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    for (const bool readAhead : {false, true})
      for (const qint64 piece : {qint64(1), qint64(5), qint64(1) << 30})
        QCOMPARE(trickleFailure(bytes, piece, readAhead), reason);
  }

  // Intact data cut short anywhere is "truncated": in a header, in a block header, between
  // symbols, in a trailer; only a cut between members leaves a whole file.
  void everyCutIsTruncated() {
    QByteArray text = randomText(3000, 7);
    for (int i = 0; i < 40; ++i) text += "ACGTTGCA" + QByteArray::number(i % 7);
    text += randomText(2000, 8);
    const QByteArray first = gzipMember(text, {}, 1);
    const QByteArray compressed = first + gzipMember(text.first(500), {"ex", "n", {}, true}, 1);
    QVERIFY(first.size() > 2000);
    for (qsizetype cut = 2; cut < compressed.size(); ++cut) {
      const QString expected = cut == first.size() ? QString() : QStringLiteral("truncated");
      if (trickleFailure(compressed.first(cut), 1 << 30, false) != expected)
        QFAIL(qPrintable(QStringLiteral("cut after %1 of %2 bytes: %3")
                             .arg(cut)
                             .arg(compressed.size())
                             .arg(trickleFailure(compressed.first(cut), 1 << 30, false))));
    }
  }

  // The fixtures, through the workspace: FASTA in one member and in BGZF blocks cut inside a
  // line, text, and the damaged ones, which leave the workspace as it was and stop the load.
  void fixtures() {
    tSequenceList list;
    QVERIFY(list.LoadSequenceFiles(
        {kData + "pair.fa.gz", kData + "pair_bgzf.fa.gz", kData + "notes.txt.gz"}));
    QCOMPARE(list.Names(), QStringList({"gz one", "gz two", "gz one", "gz two", "notes.txt.gz"}));
    QCOMPARE(datas(list),
             QStringList({"ACGTACGTAC", "TTTT", "ACGTACGTAC", "TTTT", "line one\r\nline two\r\n"}));
  }

  void damagedFixtures_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not gzip") << "not_gzip.fa.gz"
                              << "not a gzip file";
    QTest::newRow("truncated") << "truncated.fa.gz"
                               << "truncated";
    QTest::newRow("damaged") << "damaged.fa.gz"
                             << "damaged";
  }

  void damagedFixtures() {
    QFETCH(QString, fixture);
    QFETCH(QString, reason);
    tSequenceList list;
    try {
      list.LoadSequenceFiles({kData + "pair.fa.gz", kData + fixture, kData + "notes.txt.gz"});
      QFAIL("no error raised");
    } catch (const FileError& error) {
      QCOMPARE(error.fileName(), kData + fixture);
      QCOMPARE(error.reason(), reason);
      QCOMPARE(error.message(),
               QStringLiteral("Cannot read file \"%1\": %2").arg(kData + fixture, reason));
    }
    QCOMPARE(list.Names(), QStringList({"gz one", "gz two"}));
  }

  // Decompressed text is decoded like any text file: a mark, UTF-8 or Windows-1252 decided by
  // the whole text, here with the deciding byte far behind the first pieces.
  void encodingsInsideGzip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray utf8 = ">caf\xC3\xA9\n" + QByteArray(3 << 20, 'A') + "\n";
    QTest::newRow("UTF-8") << utf8;
    QByteArray latin = utf8;
    latin.append(">\xE9\nC\n");
    QTest::newRow("Windows-1252 decided at the end") << latin;
    QByteArray utf16("\xFF\xFE>\0x\0\n\0A\0", 10);
    QTest::newRow("UTF-16 mark") << utf16;
  }

  void encodingsInsideGzip() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("plain.fa"), bytes));
    QVERIFY(writeBytes(dir.filePath("packed.fa.gz"), gzipped(bytes)));
    tSequenceList plain;
    tSequenceList packed;
    QVERIFY(plain.LoadSequenceFiles({dir.filePath("plain.fa")}));
    QVERIFY(packed.LoadSequenceFiles({dir.filePath("packed.fa.gz")}));
    QVERIFY(plain.Count() > 0);
    QCOMPARE(packed.Names(), plain.Names());
    QVERIFY(datas(packed) == datas(plain));
  }

  // A reader that stops early (an error in the first lines of a large file) ends the
  // read-ahead at once instead of decompressing the rest.
  void earlyErrorStopsReadingAhead() {
    QByteArray text = "LOCUS  a\nORIGIN\nnot a sequence line\n";
    text += randomText(8 << 20, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("early.gb.gz");
    QVERIFY(writeBytes(path, gzipped(text, 1)));
    tSequenceList list;
    try {
      list.LoadSequenceFiles({path});
      QFAIL("no error raised");
    } catch (const FileError& error) {
      QCOMPARE(error.reason(),
               QStringLiteral("line 3: a sequence line must be a number followed by groups of "
                              "symbols"));
    }
    QCOMPARE(list.Count(), 0);
  }

  // The file is never written out decompressed: the folder holds what it held before.
  void noTemporaryFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.fa.gz");
    QVERIFY(writeBytes(path, gzipped(">a\n" + randomText(2 << 20, 4))));
    tSequenceList list;
    QVERIFY(list.LoadSequenceFiles({path}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"a.fa.gz"});
  }

  void missingGzipFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.fa.gz");
    tSequenceList list;
    try {
      list.LoadSequenceFiles({path});
      QFAIL("no error raised");
    } catch (const FileError& error) {
      QCOMPARE(error.fileName(), path);
      QVERIFY(!error.reason().isEmpty());
    }
  }
};

DUVANET_TEST(TestGzip)
#include "tst_Gzip.moc"
