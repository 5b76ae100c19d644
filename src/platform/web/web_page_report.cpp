#include "platform/web/web_page_report.h"

#include <cstddef>
#include <string>

#include "app/pages.h"
#include "calculation/calculation.h"
#include "export/contours.h"
#include "export/dxf_drawing.h"
#include "export/reports.h"
#include "export/svg_picture.h"
#include "page_keys/page_keys.h"
#include "platform/web/link_values.h"
#include "platform/web/page_gcode.h"
#include "text/cp437.h"

// The page's side, in kontur_imports.js.
extern "C" {
// Which screen stands (ScreenKind) and the letter keys it takes.
void kontur_page_show_screen(int kind, const char* keys);
// The key bar's buttons of the result pages: "K\twhat it does\n" for each.
void kontur_page_key_bar(const char* keys);
void kontur_page_values(const char* fragment);
void kontur_page_panel_text(const char* text);
void kontur_page_download(int download, const char* data, std::size_t size);
// A sentence for the live region; urgent ones interrupt (a refusal).
void kontur_page_announce(const char* text, int urgent);
// The four views of a result page, "left top width height" each, joined by
// ";" ("" on an enlargement), so that a tap on one enlarges it.
void kontur_page_views(const char* views);
// Whether the G-code downloads are offered (in an enlarged view).
void kontur_page_gcode_offered(int offered);
// The page's machining fields, "name=value" lines (page_gcode.h).
int kontur_page_machining_length();
void kontur_page_machining(char* buffer, int size);
// A G-code download that cannot be made: the message says why.
void kontur_page_gcode_refused(const char* message);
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

// N and E leave the result pages: they act on every one and on the
// no-solution screen.
bool leaves_results(const PageKey& row) {
    return row.action == KeyAction::NewCalculation || row.action == KeyAction::EndProgram;
}

std::string leaving_keys() {
    std::string keys;
    for (const PageKey& row : page_keys())
        if (leaves_results(row))
            keys += row.key;
    return keys;
}

// The page keys in the key bar's order: the leaving ones first, then the
// others as the legend lists them.
std::string key_bar_lines() {
    std::string lines;
    for (const bool leaving : {true, false})
        for (const PageKey& row : page_keys())
            if (leaves_results(row) == leaving) {
                lines += row.key;
                lines += '\t';
                lines += cp437_to_utf8(row.legend);
                lines += '\n';
            }
    return lines;
}

std::string views_text(const ProgramState& state) {
    if (state.paging.zoom_shown() || nothing_solved(state))
        return "";
    std::string text;
    for (const ViewWindow& view : state.display.view_window) {
        if (!text.empty())
            text += ';';
        for (const float v : {view.left, view.top, view.width, view.height})
            text += std::to_string(round_to_int(v)) + ' ';
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string download_text(PageDownload download, const ProgramState& state) {
    const Calculation calculation = calculate(state.input, state.display.display_mode);
    if (download == PageDownload::Csv)
        return csv_report(calculation);
    const ContourSet contours = calculation_contours(calculation);
    switch (download) {
        case PageDownload::Dxf:
            return dxf_drawing(calculation.input, contours);
        case PageDownload::Svg:
            return svg_picture(calculation.input, contours);
        case PageDownload::GcodeSolution:
            return gcode_download(state, GcodeDownload::Solution, {});
        case PageDownload::GcodeProfile:
            return gcode_download(state, GcodeDownload::Profile, {});
        case PageDownload::Json:
        case PageDownload::Csv:
            break;
    }
    return json_report(calculation, contours);
}

void WebPageReport::title_shown() {
    shown_ = nullptr;
    entry_field_ = -1;
    kontur_page_key_bar(key_bar_lines().c_str());
    show_screen(ScreenKind::Title, "");
    kontur_page_panel_text("");
    kontur_page_views("");
    kontur_page_announce("Konturberechnungsprogramm (Kreise): weiter mit einer beliebigen Taste.",
                         0);
}

void WebPageReport::entry_at(int field, const ContourInput& values, int entered_count) {
    shown_ = nullptr;
    results_ = {};
    const bool accepted = entry_field_ >= 0 && field == entry_field_ + 1;
    entry_field_ = field;
    show_screen(ScreenKind::Entry, "");
    kontur_page_panel_text("");
    kontur_page_views("");
    kontur_page_values(link_fragment(values, entered_count).c_str());
    kontur_page_announce(entry_sentence(field, values, accepted).c_str(), 0);
}

void WebPageReport::results_shown(const ProgramState& state) {
    shown_ = &state;
    entry_field_ = -1;
    if (nothing_solved(state))
        show_screen(ScreenKind::NoSolution, leaving_keys());
    else
        show_screen(ScreenKind::Results, leaving_keys() + command_keys_acting(state));
    kontur_page_panel_text(panel_text(state).c_str());
    kontur_page_views(views_text(state).c_str());
    kontur_page_gcode_offered(enlarged_solution(state) ? 1 : 0);
    kontur_page_values(results_fragment(state.input, state.display.display_mode).c_str());
    const ShownResults now = shown_results(state);
    kontur_page_announce(results_change_sentence(results_, now).c_str(), 0);
    results_ = now;
}

namespace {

std::string machining_fields() {
    std::string fields(static_cast<std::size_t>(kontur_page_machining_length()), '\0');
    kontur_page_machining(fields.data(), static_cast<int>(fields.size()) + 1);
    return fields;
}

// A G-code download, or the refusal that says why there is none.
void serve_gcode(const ProgramState& state, PageDownload download) {
    try {
        const std::string text =
            gcode_download(state,
                           download == PageDownload::GcodeSolution ? GcodeDownload::Solution
                                                                   : GcodeDownload::Profile,
                           machining_fields());
        if (!text.empty())
            kontur_page_download(static_cast<int>(download), text.data(), text.size());
    } catch (const std::runtime_error& refused) {
        kontur_page_gcode_refused(refused.what());
    }
}

}  // namespace

void WebPageReport::serve(int request) {
    if (shown_ == nullptr || request < 0 || request > static_cast<int>(PageDownload::GcodeProfile))
        return;
    const auto download = static_cast<PageDownload>(request);
    if (download == PageDownload::GcodeSolution || download == PageDownload::GcodeProfile) {
        serve_gcode(*shown_, download);
        return;
    }
    const std::string text = download_text(download, *shown_);
    kontur_page_download(request, text.data(), text.size());
}

}  // namespace kontur
