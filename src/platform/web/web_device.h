// The browser device: the picture in a canvas of the page, keys from the
// page's keydown events and its key bar, the tone through WebAudio. It talks
// to the page through the functions of kontur_imports.js, which hand over to
// kontur_page.js.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "present/frame_tracker.h"
#include "screen/screen.h"

namespace kontur {

// Where the page's file system holds the program and its ALPHAW.WRT.
inline constexpr const char* WEB_PROGRAM_DIR = "/kontur";

// The key string of a keydown event's `key` value (UTF-8): a character in
// code page 437, Enter, Backspace, Escape, Tab, or code 0 plus the PC scan
// code for the keys without a character. "" for modifier keys alone, keys
// the program has no use for and characters without a code page 437 code.
std::string key_of_dom_key(std::string_view dom_key);

// The fragment of the page's address, without its "#".
std::string page_fragment();

// What the page asks of the program besides keys (a download); served while
// the program waits for a key.
class PageRequests {
  public:
    virtual ~PageRequests() = default;
    virtual void serve(int request) = 0;
};

class WebDevice : public Device {
  public:
    // Empties the page's key queue, so keys pressed before the start are lost.
    // typed_keys are typed one at a time, each when the program finds no key
    // waiting (the values of a link); a tone, the answer to a refused entry,
    // drops the rest of them.
    explicit WebDevice(std::vector<std::string> typed_keys = {});

    void serve_requests_with(PageRequests& requests) { requests_ = &requests; }

    // Puts the picture into the canvas when the Screen changed since the last one.
    void present(const Frame& frame) override;
    // When no key is waiting, hands the thread back to the browser until a
    // key or a request of the page arrives, with no time limit, so a waiting
    // program costs no CPU and no wakeups.
    std::string poll_key() override;
    void flush_keyboard() override;
    // Plays at once; a new tone replaces one still sounding.
    void beep(double frequency, double seconds) override;

  private:
    std::string take_key();
    // After a tone: the refusal message the entry left, for the live region.
    static void announce_refusal(const Frame& frame);

    FrameTracker shown_;
    std::vector<std::uint8_t> rgba_;  // the picture as the canvas takes it
    std::deque<std::string> typed_keys_;
    PageRequests* requests_ = nullptr;
    bool beeped_ = false;  // a tone since the last picture
};

// Tells the page how the program ended: it shows the message and offers a new start.
void report_outcome(const RunOutcome& outcome);

}  // namespace kontur
