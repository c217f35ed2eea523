#pragma once
// Reads a file the game keeps for itself (settings, cached content) whole,
// but only when it is a regular file no larger than its format can need.
// Anything else is told apart without being read: a FIFO would wait for a
// writer for ever, a device may never end, and a huge (or sparse) file would
// be held in memory whole. The type is checked before the file is opened,
// the open never blocks, and the open descriptor is checked again in case
// the file was swapped in between.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class SmallFile {
  public:
    enum class Outcome {
        Read,       ///< the whole file is in the buffer
        Absent,     ///< nothing at the path
        NotRegular, ///< a FIFO, device, directory (or a link, when links are not followed)
        TooLarge,   ///< more than the limit; nothing of it is held
        Failed,     ///< could not be examined, opened or read; see step and error
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        const char* step = ""; ///< for Failed: "examined", "opened" or "read"
        int error = 0;         ///< for Failed: the errno
    };
    enum class Links { Follow, Refuse };

    static Result read(const std::string& path, std::size_t maxBytes, std::string& out,
                       Links links = Links::Follow);
    static Result read(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                       Links links = Links::Follow);
};

} // namespace eng
