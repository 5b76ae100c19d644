// The keys of the result pages in one table: each key with its line in the
// values panel's legend, the condition under which it acts and what it does
// to the paging state. The page dispatcher and the legend both read it.
#pragma once

#include <span>
#include <string_view>

#include "model/model.h"

namespace kontur {

// When a key acts. While a view is enlarged only D, V, N and E act.
enum class KeyCondition { Always, Enlarged, NotEnlarged, MoreThanTwoCases, TwoCasesOnPage };

// What a key does. N and E end the result pages (the main cycle acts on them,
// on the no-solution screen too); the others change the paging state before
// the page is cleared and drawn again.
enum class KeyAction {
    NewCalculation,
    EndProgram,
    ToggleDisplayMode,
    LeaveEnlargement,
    NextPage,
    Enlarge
};

// Which solution an enlargement key shows, and from which row of the page.
struct Enlargement {
    int solution = 0, row = 0;
};

struct PageKey {
    char key;                 // upper case; the lower-case letter acts alike
    std::string_view legend;  // what the legend says after "'K' -> ", code page 437
    std::string_view group;   // a heading the legend writes before this key, or ""
    KeyCondition condition;
    KeyAction action;
    Enlargement enlargement{};  // for KeyAction::Enlarge
};

// Whether the row's key acts with these results and this paging state.
bool key_acts(const PageKey& row, const CaseResults& results, const PagingState& paging);

// Carries out the row's action on the paging state (nothing for N and E).
void apply_page_key(const PageKey& row, DisplaySettings& display, PagingState& paging);

// Every key of the result pages in the legend's order.
std::span<const PageKey> page_keys();

// The row of key (a one-character key string, either case), whatever the
// page; nullptr for a key without a row.
const PageKey* page_key_of(std::string_view key);

// The row whose key is key and which acts now with an effect on the page;
// nullptr when the page refuses the key.
const PageKey* acting_page_key(std::string_view key, const CaseResults& results,
                               const PagingState& paging);

}  // namespace kontur
