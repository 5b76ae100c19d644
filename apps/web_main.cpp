// kontur in a web page: the page calls kontur_run once it has loaded, and
// again for every new start after the program has ended. The values a link
// holds are typed into the program as it starts.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "font/glyph_font.h"
#include "platform/web/link_values.h"
#include "platform/web/web_device.h"
#include "platform/web/web_page_report.h"

namespace {

// Everything one run of the program uses.
struct PageRun {
    kontur::WebDevice device{kontur::keys_typing_link(kontur::page_fragment())};
    kontur::WebPageReport report;
    kontur::Screen screen{device};
    std::vector<std::string> fonts = kontur::glyph_font_candidates(kontur::WEB_PROGRAM_DIR);
};

}  // namespace

// The program is called where nothing waits to be destroyed: a call that
// needs clean-up on an exception goes through the function table, and a
// waiting function there ties every indirect call of its type to the key wait
// in Asyncify's reckoning. An exception that leaves the program rejects the
// page's call, and the page says the program ended unexpectedly.
extern "C" EMSCRIPTEN_KEEPALIVE void kontur_run() {
    PageRun* run = new PageRun;
    run->device.serve_requests_with(run->report);
    const kontur::RunOutcome outcome =
        kontur::run_program(run->screen, kontur::RunStart{run->fonts, run->report});
    delete run;
    kontur::report_outcome(outcome);
}
