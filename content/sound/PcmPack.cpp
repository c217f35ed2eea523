#include "content/sound/PcmPack.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace Baizen {

namespace {
constexpr char kMagic[4] = {'B', 'Z', 'P', 'K'};
constexpr int kOrders = 4;
constexpr uint32_t kMaxRice = 24;
// A quotient this long is written as an escape and the value in full.
constexpr uint32_t kEscape = 32;

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void bits(uint32_t value, uint32_t count) {
        for (uint32_t i = count; i-- > 0;)
            bit((value >> i) & 1u);
    }
    void ones(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            bit(1);
    }
    void bit(uint32_t b) {
        m_acc = uint8_t(m_acc << 1 | b);
        if (++m_fill == 8) flush();
    }
    void align() {
        while (m_fill != 0)
            bit(0);
    }

  private:
    void flush() {
        m_out.push_back(m_acc);
        m_acc = 0;
        m_fill = 0;
    }
    std::vector<uint8_t>& m_out;
    uint8_t m_acc = 0;
    int m_fill = 0;
};

class BitReader {
  public:
    BitReader(const std::vector<uint8_t>& in, size_t at) : m_in(in), m_at(at) {}
    uint32_t bit() {
        if (m_at >= m_in.size()) {
            m_overrun = true;
            return 0;
        }
        const uint32_t b = (m_in[m_at] >> (7 - m_used)) & 1u;
        if (++m_used == 8) {
            m_used = 0;
            ++m_at;
        }
        return b;
    }
    uint32_t bits(uint32_t count) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < count; ++i)
            v = v << 1 | bit();
        return v;
    }
    /// Byte after the last one read from.
    size_t end() const { return m_at + (m_used != 0 ? 1 : 0); }
    bool overrun() const { return m_overrun; }

  private:
    const std::vector<uint8_t>& m_in;
    size_t m_at;
    int m_used = 0;
    bool m_overrun = false;
};

int32_t predict(const int32_t* x, size_t n, int order) {
    const int o = int(std::min<size_t>(size_t(order), n));
    switch (o) {
    case 0:
        return 0;
    case 1:
        return x[n - 1];
    case 2:
        return 2 * x[n - 1] - x[n - 2];
    default:
        return 3 * x[n - 1] - 3 * x[n - 2] + x[n - 3];
    }
}

uint32_t zigzag(int32_t r) {
    return (uint32_t(r) << 1) ^ uint32_t(r >> 31);
}
int32_t unzigzag(uint32_t u) {
    return int32_t(u >> 1) ^ -int32_t(u & 1u);
}

// The channel's signal as coded: left, or right minus left.
std::vector<int32_t> codedChannel(const short* frames, size_t count, int channels, int c) {
    std::vector<int32_t> x(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t v = frames[i * size_t(channels) + size_t(c)];
        x[i] = c == 1 ? v - int32_t(frames[i * size_t(channels)]) : v;
    }
    return x;
}

void packChannel(BitWriter& w, const std::vector<int32_t>& x) {
    const size_t n = x.size();
    int best = 0;
    uint64_t bestSum = std::numeric_limits<uint64_t>::max();
    for (int order = 0; order < kOrders; ++order) {
        uint64_t sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += zigzag(x[i] - predict(x.data(), i, order));
        if (sum < bestSum) bestSum = sum, best = order;
    }
    const uint64_t mean = n > 0 ? bestSum / n : 0;
    uint32_t k = 0;
    while (k < kMaxRice && (uint64_t(1) << (k + 1)) <= mean)
        ++k;
    w.bits(uint32_t(best), 2);
    w.bits(k, 5);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = zigzag(x[i] - predict(x.data(), i, best));
        const uint32_t q = u >> k;
        if (q < kEscape) {
            w.ones(q);
            w.bit(0);
            w.bits(u & ((1u << k) - 1u), k);
        } else {
            w.ones(kEscape);
            w.bits(u, 32);
        }
    }
}

bool unpackChannel(BitReader& r, std::vector<int32_t>& x) {
    const int order = int(r.bits(2));
    const uint32_t k = r.bits(5);
    if (k > kMaxRice) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        uint32_t q = 0;
        while (q < kEscape && r.bit() == 1)
            ++q;
        const uint32_t u = q < kEscape ? (q << k) | r.bits(k) : r.bits(32);
        x[i] = unzigzag(u) + predict(x.data(), i, order);
        if (r.overrun()) return false;
    }
    return true;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
    put32(out, uint32_t(v));
    put32(out, uint32_t(v >> 32));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

std::vector<uint8_t> PcmPack::pack(const std::vector<short>& samples, int channels, int sampleRate) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    const size_t frames = channels > 0 ? samples.size() / size_t(channels) : 0;
    put32(out, uint32_t(channels));
    put32(out, uint32_t(sampleRate));
    put64(out, frames);
    put32(out, kBlockFrames);
    out.reserve(out.size() + samples.size());
    for (size_t first = 0; first < frames; first += kBlockFrames) {
        const size_t n = std::min<size_t>(kBlockFrames, frames - first);
        BitWriter w(out);
        for (int c = 0; c < channels; ++c)
            packChannel(w, codedChannel(samples.data() + first * size_t(channels), n, channels, c));
        w.align();
    }
    return out;
}

bool PcmPack::readInfo(const std::vector<uint8_t>& packed, Info& info) {
    if (packed.size() < kHeaderBytes || std::memcmp(packed.data(), kMagic, 4) != 0) return false;
    const uint8_t* p = packed.data();
    info.channels = get32(p + 4);
    info.sampleRate = get32(p + 8);
    info.frames = uint64_t(get32(p + 12)) | uint64_t(get32(p + 16)) << 32;
    const uint32_t block = get32(p + 20);
    return (info.channels == 1 || info.channels == 2) && info.sampleRate > 0 && block == kBlockFrames;
}

bool PcmPack::unpackBlock(const std::vector<uint8_t>& packed, size_t& at, const Info& info, size_t frames,
                          short* out) {
    BitReader r(packed, at);
    std::vector<int32_t> x[2];
    for (uint32_t c = 0; c < info.channels; ++c) {
        x[c].resize(frames);
        if (!unpackChannel(r, x[c])) return false;
    }
    for (size_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < info.channels; ++c) {
            const int32_t v = c == 1 ? x[1][i] + x[0][i] : x[c][i];
            if (v < -32768 || v > 32767) return false;
            out[i * info.channels + c] = short(v);
        }
    at = r.end();
    return true;
}

bool PcmPack::unpack(const std::vector<uint8_t>& packed, std::vector<short>& out) {
    out.clear();
    Info info;
    if (!readInfo(packed, info) || info.frames > packed.size() * 8) return false;
    out.resize(size_t(info.frames) * info.channels);
    size_t at = kHeaderBytes;
    for (uint64_t first = 0; first < info.frames; first += kBlockFrames) {
        const size_t n = size_t(std::min<uint64_t>(kBlockFrames, info.frames - first));
        if (!unpackBlock(packed, at, info, n, out.data() + first * info.channels)) {
            out.clear();
            return false;
        }
    }
    return true;
}

} // namespace Baizen
