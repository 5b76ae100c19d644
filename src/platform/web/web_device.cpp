#include "platform/web/web_device.h"

#include <emscripten.h>

#include <array>
#include <utility>

#include "entry/edit_field.h"
#include "platform/web/spoken_texts.h"
#include "present/frame_pixels.h"
#include "screen/keys.h"

// The page's side, in kontur_imports.js.
extern "C" {
void kontur_page_present(const std::uint8_t* rgba);
int kontur_page_take_key(char* buffer, int size);
// Returns once a key or a request is queued; the browser runs meanwhile.
void kontur_page_wait_key();
// The next request of the page, or -1.
int kontur_page_take_request();
void kontur_page_clear_keys();
void kontur_page_beep(double frequency, double seconds);
void kontur_page_finished(int kind, const char* message);
int kontur_page_fragment_length();
void kontur_page_fragment(char* buffer, int size);
// A message that refused an entry, UTF-8.
void kontur_page_refusal(const char* message);
}

namespace kontur {

namespace {

constexpr int KEY_BUFFER_BYTES = 32;
constexpr std::size_t ROW_BYTES = 4 * SCREEN_WIDTH;

// How the page is told the program ended.
// (3, an end outside the program, the page sees for itself.)
enum class EndKind : int { Exit = 0, Fault = 1, StartFailed = 2 };

}  // namespace

std::string key_of_dom_key(std::string_view dom_key) {
    // The browser's names that differ from the key names of our scripts.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> RENAMED = {{
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"Esc", "Escape"},
        {"Spacebar", "Space"},
    }};
    for (const auto& [browser_name, name] : RENAMED)
        if (dom_key == browser_name)
            return key_from_name(name);
    if (dom_key == "Space")
        return "";  // not a name the browser uses; a space arrives as " "
    return key_from_name(dom_key);
}

std::string page_fragment() {
    std::string fragment(static_cast<std::size_t>(kontur_page_fragment_length()), '\0');
    kontur_page_fragment(fragment.data(), static_cast<int>(fragment.size()) + 1);
    return fragment;
}

WebDevice::WebDevice(std::vector<std::string> typed_keys)
    : rgba_(ROW_BYTES * SCREEN_HEIGHT, 0), typed_keys_(typed_keys.begin(), typed_keys.end()) {
    kontur_page_clear_keys();
}

void WebDevice::announce_refusal(const Frame& frame) {
    std::string message = read_text_row(frame.pixels, MESSAGE_ROW);
    const std::size_t first = message.find_first_not_of(' ');
    if (first == std::string::npos)
        return;  // a refused key says nothing but the tone
    message = message.substr(first, message.find_last_not_of(' ') + 1 - first);
    kontur_page_refusal(with_decimal_comma(message).c_str());
}

void WebDevice::present(const Frame& frame) {
    if (std::exchange(beeped_, false))
        announce_refusal(frame);
    if (!shown_.take_if_changed(frame))
        return;  // the picture in the canvas is this one
    frame_to_colour_pixels(frame, PixelLayout::RgbaBytes, rgba_.data(), ROW_BYTES);
    kontur_page_present(rgba_.data());
}

std::string WebDevice::take_key() {
    // The page queues the keydown names; those that are no key are skipped.
    std::array<char, KEY_BUFFER_BYTES> buffer{};
    int length = 0;
    while ((length = kontur_page_take_key(buffer.data(), KEY_BUFFER_BYTES)) > 0) {
        std::string key = key_of_dom_key(std::string_view(buffer.data(), length));
        if (!key.empty())
            return key;
    }
    return "";
}

std::string WebDevice::poll_key() {
    std::string key = take_key();
    if (key.empty() && !typed_keys_.empty()) {
        key = typed_keys_.front();
        typed_keys_.pop_front();
        return key;
    }
    if (key.empty()) {
        kontur_page_wait_key();
        // The page's requests are served here, in the function that waits,
        // so that no other function of ours is added to what Asyncify must
        // be able to suspend.
        for (int request = kontur_page_take_request(); request >= 0;
             request = kontur_page_take_request())
            if (requests_ != nullptr)
                requests_->serve(request);
        key = take_key();
    }
    return key;
}

void WebDevice::flush_keyboard() {
    kontur_page_clear_keys();
}

void WebDevice::beep(double frequency, double seconds) {
    typed_keys_.clear();
    beeped_ = true;
    if (frequency > 0 && seconds > 0)
        kontur_page_beep(frequency, seconds);
}

void report_outcome(const RunOutcome& outcome) {
    EndKind kind = EndKind::Exit;
    switch (outcome.kind) {
        case RunOutcome::Kind::Exit:
            kind = EndKind::Exit;
            break;
        case RunOutcome::Kind::Fault:
            kind = EndKind::Fault;
            break;
        case RunOutcome::Kind::StartFailed:
            kind = EndKind::StartFailed;
            break;
    }
    kontur_page_finished(static_cast<int>(kind), outcome.message.c_str());
}

}  // namespace kontur
