/*
 * Turns what the program tells its observer into calls on the page: the screen that stands, the
 * panel as text, the values as a link fragment, and files on request. The member shown_ joins the
 * two roles of the class: results_shown points it at the run's state, title_shown and entry_at
 * clear it, and serve makes a download only while it is set. Each download is calculated anew from
 * the input in that state, so no finished text is kept between requests.
 */
#include "platform/web/web_page_report.h"

#include <cstddef>

#include "app/pages.h"
#include "calculation/calculation.h"
#include "export/contours.h"
#include "export/dxf_drawing.h"
#include "export/reports.h"
#include "export/svg_picture.h"
#include "platform/web/link_values.h"
#include "text/cp437.h"
#include "text/shared_strings.h"

// The page's side, in kontur_imports.js.
extern "C" {
// Which screen stands (ScreenKind) and the letter keys it takes.
void kontur_page_show_screen(int kind, const char* keys);
void kontur_page_values(const char* fragment);
void kontur_page_panel_text(const char* text);
void kontur_page_download(int download, const char* data, std::size_t size);
}

namespace kontur {

namespace {

enum class ScreenKind : int { Title = 0, Entry = 1, Results = 2, NoSolution = 3 };

void show_screen(ScreenKind kind, const std::string& keys) {
    kontur_page_show_screen(static_cast<int>(kind), keys.c_str());
}

// Asked by both panel_text and results_shown, so the text and the kind of screen agree.
bool nothing_solved(const ProgramState& state) {
    return state.results.no_solution_mask.has_every_case();
}

// The keys that act on every result page and on the no-solution screen.
constexpr const char* LEAVING_KEYS = "NE";

// Appends text with every run of blanks closed up to one.
void append_closed_up(std::string& out, std::string_view text) {
    // The test looks at the end of out, not of text, so blanks also close up across calls: "A\n"
    // followed by "  B  C" becomes "A\nB C". A single trailing blank stays.
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n'))
            continue;
        out.push_back(c);
    }
}

}  // namespace

std::string download_text(PageDownload download, const ProgramState& state) {
    const Calculation calculation = calculate(state.input, state.display.display_mode);
    // The CSV report needs no contours, so it leaves before they are computed.
    if (download == PageDownload::Csv)
        return csv_report(calculation);
    const ContourSet contours = calculation_contours(calculation);
    // Json leaves the switch for the return below; Csv has already returned and is listed only to
    // name every enumerator.
    switch (download) {
        case PageDownload::Dxf:
            return dxf_drawing(calculation.input, contours);
        case PageDownload::Svg:
            return svg_picture(calculation.input, contours);
        case PageDownload::Json:
        case PageDownload::Csv:
            break;
    }
    return json_report(calculation, contours);
}

std::string panel_text(const ProgramState& state) {
    if (nothing_solved(state))
        return no_solution_text_utf8();
    std::string cp437;
    const PanelLines panel = shown_panel_lines(state);
    float y = -1;
    for (const PanelLine& line : panel.lines()) {
        // Heights are compared exactly and only with the line before: texts a, b, c at heights 10,
        // 10, 20 give "a b" and then "c" on a new line. Nothing is put before the first text.
        if (!cp437.empty())
            cp437.push_back(line.y == y ? ' ' : '\n');
        y = line.y;
        append_closed_up(cp437, line.text.view());
    }
    return cp437_to_utf8(cp437);
}

void WebPageReport::title_shown() {
    shown_ = nullptr;
    show_screen(ScreenKind::Title, "");
    kontur_page_panel_text("");
}

void WebPageReport::entry_at(int, const ContourInput& values, int entered_count) {
    shown_ = nullptr;
    show_screen(ScreenKind::Entry, "");
    kontur_page_panel_text("");
    kontur_page_values(link_fragment(values, entered_count).c_str());
}

void WebPageReport::results_shown(const ProgramState& state) {
    // Only the address is kept, so the state must outlive this call until title_shown or entry_at
    // clears the pointer.
    shown_ = &state;
    if (nothing_solved(state))
        show_screen(ScreenKind::NoSolution, LEAVING_KEYS);
    else
        show_screen(ScreenKind::Results, LEAVING_KEYS + command_keys_acting(state));
    kontur_page_panel_text(panel_text(state).c_str());
}

void WebPageReport::serve(int request) {
    // The range is checked before the cast. Csv is the highest value, so a download added after it
    // needs this bound moved.
    if (shown_ == nullptr || request < 0 || request > static_cast<int>(PageDownload::Csv))
        return;
    const auto download = static_cast<PageDownload>(request);
    const std::string text = download_text(download, *shown_);
    kontur_page_download(request, text.data(), text.size());
}

}  // namespace kontur
