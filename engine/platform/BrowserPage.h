#pragma once
// The game's side of the web page it runs in (the browser build): the
// player's files kept in the browser's database, what the page and its tests
// are told (the first picture, frames drawn, the run's end), and what the
// page knows of the device. On a desktop build these do nothing.
namespace eng {

class BrowserPage {
  public:
    /// The home folder of the game's files in the page: settings under
    /// .config, saved positions under .local/share.
    static constexpr const char* kHome = "/home/web";

    /// Sets HOME to kHome, mounts the browser's database there and reads
    /// the files it keeps, then calls then() (from the page's event loop,
    /// later). Storage the browser refuses (a private window, no database)
    /// says so once and leaves the folder in memory: the game runs on its
    /// defaults. On a desktop build then() is called at once.
    static void openStorage(void (*then)());
    /// Copies the folder to the database soon (several writes close
    /// together make one copy), and at once when the page is hidden.
    static void keepFiles();

    /// A picture of the game was drawn: the page's `baizen.frames` counts
    /// them and `baizen.ready` turns true at the first.
    static void frameDrawn();
    /// A stage of the start was reached: the page's `baizen.stages` holds
    /// the time of each (milliseconds since the page began loading).
    static void stage(const char* what);
    /// The run is over with this exit status: the page says so, with the
    /// game's messages when it is not 0.
    static void ended(int status);

    /// Whether the device's main pointer is a finger (a phone or tablet).
    static bool touchFirst();
    /// Raises (or lowers) the device's on-screen keyboard, whose typing then
    /// reaches SDL as text and Backspace, Enter and Escape keys. A page has
    /// no other way to it: SDL's text input only listens to key presses.
    static void showKeyboard(bool on);
    /// Hands the game the next thing typed on that keyboard (a piece of
    /// text or one key) as SDL events; once a frame, before they are read.
    static void takeTyped();
};

} // namespace eng
