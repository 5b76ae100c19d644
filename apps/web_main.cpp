// kontur in a web page: the page calls kontur_run once it has loaded, and
// again for every new start after the program has ended. The values a link
// holds are typed into the program as it starts.
#include <emscripten.h>

#include <exception>

#include "app/program.h"
#include "font/glyph_font.h"
#include "platform/web/link_values.h"
#include "platform/web/web_device.h"
#include "platform/web/web_page_report.h"

extern "C" EMSCRIPTEN_KEEPALIVE void kontur_run() {
    try {
        kontur::WebDevice device(kontur::keys_typing_link(kontur::page_fragment()));
        kontur::WebPageReport report;
        device.serve_requests_with(report);
        kontur::Screen screen(device);
        const auto outcome = kontur::run_program(
            screen, kontur::glyph_font_candidates(kontur::WEB_PROGRAM_DIR), report);
        kontur::report_outcome(outcome);
    } catch (const std::exception& error) {
        kontur::report_failure(error.what());
    }
}
