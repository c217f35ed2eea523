#pragma once
// Where the player's files (settings, saved positions) live in storage that
// must be told to keep them (the browser's, which holds the files in memory
// until they are copied to its database), the stores say so after each
// write; the platform decides when to copy. Nothing listens on a desktop,
// whose files are kept by the write itself.
#include <functional>

namespace eng {

class StoreSync {
  public:
    /// Called after every completed write of a player's file; empty: none.
    static void setListener(std::function<void()> listener);
    /// A store wrote (or removed) a file: tells the listener.
    static void written();
};

} // namespace eng
