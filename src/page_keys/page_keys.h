// The keys of the result pages in one table: each key with its line in the
// values panel's legend, the condition under which it acts and what it does
// to the paging state. The page dispatcher and the legend both read it.
#pragma once

#include <span>
#include <string_view>

#include "model/model.h"

namespace kontur {

struct PageKey {
    char key;                 // upper case; the lower-case letter acts alike
    std::string_view legend;  // what the legend says after "'K' -> ", code page 437
    std::string_view group;   // a heading the legend writes before this key, or ""
    bool (*acts)(const CaseResults& results, const PagingState& paging);
    // What the key does before the page is cleared and drawn again; nullptr
    // for N and E, which the main cycle handles before any page key.
    void (*apply)(DisplaySettings& display, PagingState& paging);
};

// Every key of the result pages in the legend's order.
std::span<const PageKey> page_keys();

// The row whose key is key (a one-character key string) and which acts now
// with an effect on the page; nullptr when the page refuses the key.
const PageKey* acting_page_key(std::string_view key, const CaseResults& results,
                               const PagingState& paging);

// The left and top of all four views back from saved_view_origin, undoing
// the exchange an enlargement makes.
void restore_view_origins(DisplaySettings& display, const PagingState& paging);

}  // namespace kontur
