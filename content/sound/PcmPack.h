#pragma once
// Lossless packing of 16-bit PCM, so a song can be kept and stored at about
// half its size and unpacked a block at a time while it plays. Each block of
// each channel is predicted from its last samples (the best of four fixed
// polynomial predictors) and the residuals are Rice-coded; stereo is coded as
// left and right-minus-left. Blocks stand alone, so a damaged one cannot
// spoil the next.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Baizen {

class PcmPack {
  public:
    /// Frames per block: small enough to unpack inside one mixer buffer.
    static constexpr uint32_t kBlockFrames = 4096;

    /// What a packed sound says about itself.
    struct Info {
        uint32_t channels = 0;
        uint32_t sampleRate = 0;
        uint64_t frames = 0;
    };

    /// Packs interleaved samples of 1 or 2 channels.
    static std::vector<uint8_t> pack(const std::vector<short>& samples, int channels, int sampleRate);
    /// Reads the header; false when the bytes are not a packed sound.
    static bool readInfo(const std::vector<uint8_t>& packed, Info& info);
    /// Unpacks the whole sound; false (and out cleared) when it is damaged.
    static bool unpack(const std::vector<uint8_t>& packed, std::vector<short>& out);

    /// Unpacks the block of `frames` frames that starts at byte `at` into out
    /// (frames x channels samples) and moves `at` past it; false when damaged.
    static bool unpackBlock(const std::vector<uint8_t>& packed, size_t& at, const Info& info, size_t frames,
                            short* out);

    /// Size of the header in front of the first block.
    static constexpr size_t kHeaderBytes = 24;
};

} // namespace Baizen
