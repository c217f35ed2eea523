/*
 * Feeds a packed sound to the player as plain samples. read() copies from the unpacked block and
 * asks nextBlock() for another when it runs dry. Positions count frames, while m_block holds
 * interleaved samples, hence the factors of the channel count.
 */
#include "content/sound/PackedPcmStream.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Baizen {

PackedPcmStream::PackedPcmStream(std::shared_ptr<const std::vector<uint8_t>> packed)
    : m_packed(std::move(packed)) {
    const bool ok = m_packed && PcmPack::readInfo(*m_packed, m_info);
    assert(ok && "PackedPcmStream needs a packed sound");
    // Clears anything a failed readInfo() may have left, for builds where the assert is off.
    if (!ok) m_info = {};
    // Reserves room for a full block up front. rewind() shrinks the size to 0 but keeps the
    // memory, so unpacking needn't allocate during playback.
    m_block.resize(size_t(PcmPack::kBlockFrames) * std::max<uint32_t>(1, m_info.channels));
    rewind();
}

void PackedPcmStream::rewind() {
    m_byte = PcmPack::kHeaderBytes;
    m_frame = 0;
    m_used = 0;
    m_block.resize(0);
    m_damaged = false;
}

bool PackedPcmStream::nextBlock() {
    if (m_damaged || m_frame >= m_info.frames) return false;
    // The last block holds whatever frames remain and may be shorter.
    const size_t n = size_t(std::min<uint64_t>(PcmPack::kBlockFrames, m_info.frames - m_frame));
    m_block.resize(n * m_info.channels);
    if (!PcmPack::unpackBlock(*m_packed, m_byte, m_info, n, m_block.data())) {
        // Stays set until rewind(), so later reads end here instead of unpacking from an uncertain
        // position.
        m_damaged = true;
        m_block.resize(0);
        return false;
    }
    m_frame += n;
    m_used = 0;
    return true;
}

size_t PackedPcmStream::read(short* out, size_t frames) {
    size_t done = 0;
    const size_t ch = m_info.channels;
    while (done < frames) {
        // The test avoids dividing by zero when there are no channels.
        const size_t have = ch > 0 ? m_block.size() / ch - m_used : 0;
        if (have == 0) {
            if (!nextBlock()) break;
            continue;
        }
        const size_t n = std::min(have, frames - done);
        std::memcpy(out + done * ch, m_block.data() + m_used * ch, n * ch * sizeof(short));
        m_used += n;
        done += n;
    }
    // Less than asked for means the sound ended or a block was damaged.
    return done;
}

} // namespace Baizen
