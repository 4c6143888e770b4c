#include "core/GzipByteSource.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <QtEndian>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/FileError.h"

namespace duvanet::core {

namespace {

constexpr size_t kInputSize = size_t(1) << 18;
constexpr qint64 kPieceSize = qint64(1) << 20;
constexpr size_t kPiecesInFlight = 4;

// The gzip member header (RFC 1952): magic, method, flags, time, extra flags, system; then the
// optional fields its flags announce.
constexpr int kFixedHeaderSize = 10;
constexpr unsigned char kMethodDeflate = 8;
constexpr unsigned char kFlagHeaderCrc = 0x02;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;
constexpr unsigned char kFlagComment = 0x10;
constexpr unsigned char kFlagsReserved = 0xE0;

}  // namespace

struct GzipInflater::Stream {
  inflate_state state;
};

GzipInflater::GzipInflater(ByteSource& compressed)
    : m_compressed(compressed), m_stream(std::make_unique<Stream>()), m_input(kInputSize) {
  isal_inflate_init(&m_stream->state);
  m_stream->state.next_in = m_input.data();
  m_stream->state.avail_in = 0;
}

GzipInflater::~GzipInflater() = default;

void GzipInflater::fail(const char* reason) const {
  throw FileError(FileError::Operation::Read, m_compressed.fileName(), QString::fromLatin1(reason));
}

void GzipInflater::failTruncated() const {
  // A trailer's CRC is judged before its length is read, as zlib judges it: data that ends
  // inside a trailer whose CRC is already wrong is damaged, not cut short. While it waits for
  // the rest of a trailer, ISA-L keeps the part it has in tmp_in_buffer.
  const inflate_state& s = m_stream->state;
  if (m_inMember && s.block_state == ISAL_CHECKSUM_CHECK && s.tmp_in_size >= 4 &&
      qFromLittleEndian<quint32>(s.tmp_in_buffer) != s.crc)
    fail("damaged");
  fail("truncated");
}

// Appends what the source gives behind the input not yet taken; false at the end of the data.
bool GzipInflater::refill() {
  inflate_state& s = m_stream->state;
  if (m_inputEnded) return false;
  if (s.avail_in > 0 && s.next_in != m_input.data())
    std::memmove(m_input.data(), s.next_in, s.avail_in);
  s.next_in = m_input.data();
  // ISA-L takes every byte it is given into its own buffers before it asks for more, so the
  // input is never full here; were it ever, asking again would make no progress.
  if (s.avail_in == m_input.size()) fail("damaged");
  const qint64 n = m_compressed.read(reinterpret_cast<char*>(m_input.data()) + s.avail_in,
                                     qint64(m_input.size() - s.avail_in));
  if (n == 0) {
    m_inputEnded = true;
    return false;
  }
  s.avail_in += quint32(n);
  return true;
}

void GzipInflater::takeHeaderBytes(quint32 count) {
  inflate_state& s = m_stream->state;
  if (m_checkHeader) m_headerCrc = crc32_gzip_refl(m_headerCrc, s.next_in, count);
  s.next_in += count;
  s.avail_in -= count;
}

unsigned char GzipInflater::headerByte() {
  inflate_state& s = m_stream->state;
  if (s.avail_in == 0 && !refill()) failTruncated();
  const unsigned char byte = *s.next_in;
  takeHeaderBytes(1);
  return byte;
}

void GzipInflater::skipHeaderBytes(quint32 count) {
  inflate_state& s = m_stream->state;
  while (count > 0) {
    if (s.avail_in == 0 && !refill()) failTruncated();
    const quint32 n = std::min(count, s.avail_in);
    takeHeaderBytes(n);
    count -= n;
  }
}

void GzipInflater::skipHeaderString() {
  inflate_state& s = m_stream->state;
  for (;;) {
    if (s.avail_in == 0 && !refill()) failTruncated();
    const auto* zero = static_cast<const unsigned char*>(std::memchr(s.next_in, 0, s.avail_in));
    takeHeaderBytes(zero ? quint32(zero - s.next_in) + 1 : s.avail_in);
    if (zero) return;
  }
}

// The header is read here rather than by ISA-L, field by field in zlib's order, so that a header
// cut short is "truncated" and a bad field "damaged" just as zlib tells them apart: the method and
// the reserved flags are judged as soon as both bytes are there, the header CRC (when present) at
// its end. (ISA-L's own header reader lets reserved flags pass, which gzip and zlib refuse.)
void GzipInflater::readHeader() {
  unsigned char fixed[kFixedHeaderSize];
  m_checkHeader = false;
  for (int i = 0; i < 4; ++i) fixed[i] = headerByte();
  if (fixed[2] != kMethodDeflate || (fixed[3] & kFlagsReserved) != 0) fail("damaged");
  for (int i = 4; i < kFixedHeaderSize; ++i) fixed[i] = headerByte();
  const unsigned char flags = fixed[3];
  m_checkHeader = (flags & kFlagHeaderCrc) != 0;
  m_headerCrc = m_checkHeader ? crc32_gzip_refl(0, fixed, kFixedHeaderSize) : 0;
  if (flags & kFlagExtra) {
    const quint32 low = headerByte();
    const quint32 high = headerByte();
    skipHeaderBytes(low | high << 8);
  }
  if (flags & kFlagName) skipHeaderString();
  if (flags & kFlagComment) skipHeaderString();
  if (m_checkHeader) {
    m_checkHeader = false;
    const quint32 low = headerByte();
    const quint32 high = headerByte();
    if ((low | high << 8) != (m_headerCrc & 0xFFFF)) fail("damaged");
  }
}

bool GzipInflater::startMember() {
  inflate_state& s = m_stream->state;
  // Between members: the end of the data, or the two bytes that begin a gzip member.
  while (s.avail_in < 2 && refill()) {
  }
  if (s.avail_in == 0) {
    if (!m_anyMember) fail("not a gzip file");
    return false;
  }
  const bool magic = s.avail_in >= 2 && s.next_in[0] == 0x1F && s.next_in[1] == 0x8B;
  if (!magic) {
    if (!m_anyMember) fail("not a gzip file");
    fail(s.avail_in == 1 && s.next_in[0] == 0x1F ? "truncated" : "damaged");
  }
  m_anyMember = true;
  readHeader();
  // The deflate data and the trailer: ISA-L checks the CRC-32 and the length it finds there.
  isal_inflate_reset(&s);
  s.crc_flag = ISAL_GZIP_NO_HDR_VER;
  return true;
}

qint64 GzipInflater::read(char* data, qint64 size) {
  inflate_state& s = m_stream->state;
  const quint32 wanted = quint32(std::min<qint64>(size, std::numeric_limits<quint32>::max()));
  quint32 produced = 0;
  while (produced < wanted && !m_ended) {
    if (!m_inMember) {
      if (!startMember()) {
        m_ended = true;
        break;
      }
      m_inMember = true;
    }
    if (s.avail_in == 0) refill();
    s.next_out = reinterpret_cast<uint8_t*>(data) + produced;
    s.avail_out = wanted - produced;
    const quint32 inputBefore = s.avail_in;
    const int result = isal_inflate(&s);
    const quint32 made = wanted - produced - s.avail_out;
    produced += made;
    // ISAL_INVALID_BLOCK, _SYMBOL, _LOOKBACK: corrupt data; ISAL_INCORRECT_CHECKSUM: the CRC or
    // the length in the trailer does not match.
    if (result != ISAL_DECOMP_OK) fail("damaged");
    if (s.block_state == ISAL_BLOCK_FINISH) {
      m_inMember = false;
      continue;
    }
    // No progress: the member needs more bytes than there are.
    if (made == 0 && s.avail_in == inputBefore && !refill()) failTruncated();
  }
  return qint64(produced);
}

GzipByteSource::GzipByteSource(std::unique_ptr<ByteSource> compressed, bool readAhead)
    : m_fileName(compressed->fileName()),
      m_compressed(std::move(compressed)),
      m_inflater(*m_compressed) {
  if (!readAhead) return;
  try {
    m_worker = std::thread([this] { work(); });
  } catch (const std::system_error&) {
    // No thread to be had: decompress on the reader's thread instead.
  }
}

GzipByteSource::~GzipByteSource() {
  if (!m_worker.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_worker.join();
}

void GzipByteSource::work() {
  for (;;) {
    std::unique_ptr<Piece> piece;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kPiecesInFlight; });
      if (m_stop) return;
      if (!m_free.empty()) {
        piece = std::move(m_free.back());
        m_free.pop_back();
      }
    }
    try {
      if (!piece) {
        piece = std::make_unique<Piece>();
        piece->bytes.resize(size_t(kPieceSize));
      }
      // A whole piece, so that the reader is woken once per MiB rather than per zlib call.
      piece->size = 0;
      while (piece->size < kPieceSize) {
        const qint64 n =
            m_inflater.read(piece->bytes.data() + piece->size, kPieceSize - piece->size);
        if (n == 0) {
          piece->last = true;
          break;
        }
        piece->size += n;
      }
    } catch (...) {
      if (!piece) piece = std::make_unique<Piece>();
      piece->error = std::current_exception();
      piece->last = true;
    }
    const bool last = piece->last;
    {
      std::lock_guard lock(m_mutex);
      m_ready.push_back(std::move(piece));
    }
    m_changed.notify_all();
    if (last) return;
  }
}

qint64 GzipByteSource::read(char* data, qint64 size) {
  if (!m_worker.joinable()) return m_inflater.read(data, size);
  qint64 total = 0;
  while (total < size && !m_finished) {
    if (m_current && m_currentOffset == m_current->size) {
      if (m_current->error) {
        m_finished = true;
        std::rethrow_exception(m_current->error);
      }
      if (m_current->last) {
        m_finished = true;
        break;
      }
      std::lock_guard lock(m_mutex);
      m_free.push_back(std::move(m_current));
    }
    if (!m_current) {
      if (total > 0) {
        // Hand on what is here rather than wait; the next call waits.
        std::lock_guard lock(m_mutex);
        if (m_ready.empty()) break;
      }
      std::unique_lock lock(m_mutex);
      m_changed.notify_all();  // a piece was given back above
      m_changed.wait(lock, [this] { return !m_ready.empty(); });
      m_current = std::move(m_ready.front());
      m_ready.pop_front();
      m_currentOffset = 0;
      lock.unlock();
      m_changed.notify_all();
    }
    const qint64 n = std::min(size - total, m_current->size - m_currentOffset);
    std::memcpy(data + total, m_current->bytes.data() + m_currentOffset, size_t(n));
    m_currentOffset += n;
    total += n;
  }
  return total;
}

}  // namespace duvanet::core
