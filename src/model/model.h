// Shared types, constants and numeric helpers of the contour program.
// Every program-wide variable is single precision (float); expressions are
// evaluated in double from float operands and rounded where they are stored.
#pragma once

#include <array>
#include <climits>
#include <cmath>

namespace kontur {

// The decimal π values; no other value of π is used anywhere.
inline constexpr double PI = 3.14159265;
inline constexpr double HALF_PI = 1.570796325;
inline constexpr double THREE_HALF_PI = 4.712388975;
inline constexpr double TWO_PI = 6.2831853;
inline constexpr double PI_SIXTEENTH = 0.196349540625;

// A numeric field that has not been typed yet.
inline constexpr float NO_VALUE = 10000.0f;
// The solver's first angle holds this when a case has no solution.
inline constexpr float NO_ANGLE = 99.0f;
// Special values of page_case_count.
inline constexpr float ZOOM_REQUESTED = 99.0f;
inline constexpr float ZOOM_SHOWN = 100.0f;

// The 16 attributes, named as the VGA default palette shows them. A palette
// entry may be repainted during the run (0 and 9 are); the name stays the entry's.
enum Attribute : int {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHT_GREY = 7,
    DARK_GREY = 8,
    LIGHT_BLUE = 9,
    LIGHT_GREEN = 10,
    LIGHT_CYAN = 11,
    LIGHT_RED = 12,
    LIGHT_MAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};
inline constexpr int ATTRIBUTE_COUNT = 16;

inline constexpr int CASE_COUNT = 4;

// An angle that says its unit, where a parameter could take either: the
// sector angles' working pair holds degrees during the entry and radians
// from the calculation on.
struct Degrees {
    float value = 0;
};
struct Radians {
    float value = 0;
};

// The four tangency cases, always handled in this order.
enum class TangencyCase { Opposite = 1, SameSide = 2, Between1 = 3, Between2 = 4 };

inline constexpr std::array<TangencyCase, CASE_COUNT> ALL_CASES = {
    TangencyCase::Opposite, TangencyCase::SameSide, TangencyCase::Between1, TangencyCase::Between2};

// Case index 0..3 as handed to the drawing.
inline int case_index_of(TangencyCase c) {
    return static_cast<int>(c) - 1;
}
// Bit of a case in a case set: 1, 2, 4, 8.
inline int case_bit_of(TangencyCase c) {
    return 1 << case_index_of(c);
}

// A set of cases, kept as the whole number in single precision that the
// program's bit arithmetic works on: a case is in the set when (the number
// made whole AND its bit) = its bit; adding and removing are plain addition
// and subtraction, so only add a case that is out and remove cases that are in.
class CaseSet {
  public:
    CaseSet() = default;
    explicit CaseSet(float value) : value_(value) {}

    bool has(TangencyCase c) const;
    void add(TangencyCase c) { value_ = value_ + static_cast<float>(case_bit_of(c)); }
    // Subtracts another set, all of whose cases are in this one.
    void remove_all(CaseSet other) { value_ = value_ - other.value_; }
    // All four cases: the sum 15.
    bool has_every_case() const { return value_ == 15; }

    float value() const { return value_; }
    bool operator==(const CaseSet&) const = default;

  private:
    float value_ = 0;
};

// The thirteen entered values, in the order the data-entry screen asks for them.
// The initialisers are the starting values of a run: the program starts from
// a default-made input, so the sector angles and colours are set only here.
struct ContourInput {
    float x1 = NO_VALUE, y1 = NO_VALUE, r1 = NO_VALUE;
    float x2 = NO_VALUE, y2 = NO_VALUE, r2 = NO_VALUE;
    float r3 = NO_VALUE;
    float sector_angle_1 = 60, sector_angle_2 = 60;
    float contour_colour = WHITE, aux_line_colour = LIGHT_RED, centre_guard_colour = YELLOW,
          point_guard_colour = LIGHT_CYAN;
};

// One placement of the third circle.
struct CaseSolution {
    float centre_x = 0, centre_y = 0;
    float touch1_x = 0, touch1_y = 0;
    float touch2_x = 0, touch2_y = 0;
};

// A point in drawing units or in pixels.
struct PlanePoint {
    float x = 0, y = 0;
};

// A pixel rectangle: last column left + width - 1, last row top + height - 1.
struct ViewWindow {
    float left = 0, top = 0, width = 0, height = 0;
};

// A window as the drawing takes it: inclusive pixel bounds.
struct PixelRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Per-calculation display settings. reset_display_settings (calculation/) alone sets
// their starting values, at the start of every calculation; until then all are 0.
struct DisplaySettings {
    float sector_rad_1 = 0, sector_rad_2 = 0;  // degrees while editing, radians afterwards
    float centre_guard_radius = 0, point_guard_radius = 0;
    float frame_edge_colour = 0, frame_middle_colour = 0;
    std::array<ViewWindow, 4> view_window{};
    float display_mode = 0;
    float zoom_solution = 0;
    float view_margin = 0;
};

// Results of one calculation. Entries of an unsolved case keep older values.
struct CaseResults {
    // [case index 0..3][solution 0..1]
    std::array<std::array<CaseSolution, 2>, CASE_COUNT> case_solutions{};
    std::array<float, CASE_COUNT> case_solved{};
    CaseSet no_solution_mask;
    float solved_case_count = 0;
};

// Where the enlargement stands: none (the pages count their cases), asked
// for and not drawn yet, or on the screen. page_case_count holds the latter
// two as values of its own.
enum class ZoomState { None, Requested, Shown };
inline ZoomState zoom_state_of(float page_case_count) {
    if (page_case_count == ZOOM_REQUESTED)
        return ZoomState::Requested;
    if (page_case_count == ZOOM_SHOWN)
        return ZoomState::Shown;
    return ZoomState::None;
}

// Paging and enlargement state of the result pages.
struct PagingState {
    // Cases drawn on the page so far (0, 1, 2), or one of the two zoom values.
    float page_case_count = 0;
    float zoom_skip = 0;  // candidates an enlargement still passes over
    float zoom_row = 0;   // 0: the top row's case is enlarged, 1: the bottom row's
    CaseSet shown_cases;
    CaseSet page_start_cases;
    CaseSet previous_page_cases;
    CaseSet page_cases;

    ZoomState zoom_state() const { return zoom_state_of(page_case_count); }
    // An enlargement is asked for and not drawn yet.
    bool zoom_requested() const { return zoom_state() == ZoomState::Requested; }
    // The enlarged view is on the screen.
    bool zoom_shown() const { return zoom_state() == ZoomState::Shown; }
};

// One case of a page and the position it is listed at (0 or 1), which names
// its points.
struct PageCase {
    TangencyCase which = TangencyCase::Opposite;
    float list_position = 0;
};

// The cases a page holds, in case order.
struct PageCases {
    std::array<PageCase, 2> entries{};
    int count = 0;
    const PageCase* begin() const { return entries.data(); }
    const PageCase* end() const { return entries.data() + count; }
};

// The candidates are the solved cases that are not in shown_cases. A page
// holds the first two of them. An enlargement, requested or shown, holds only
// the one after the first few it passes over (zoom_skip while requested,
// zoom_row once shown), at list position zoom_row. Page drawing asks this
// before it draws; the values panel asks it again with shown_cases back at
// the page's start.
PageCases cases_on_page(const CaseResults& results, const PagingState& paging);

// The fixed enlarged window.
inline constexpr PixelRect ENLARGED_WINDOW{0, 8, 462, 470};

// Nearest whole number, an exact half going to the even neighbour. Inline,
// since every pixel position goes through it: adding and taking away 2^52
// leaves the magnitude rounded to a whole number by the processor's own
// rounding to nearest, ties to even; larger magnitudes are whole already.
inline double round_half_even(double v) {
    constexpr double TWO_TO_52 = 4503599627370496.0;
    const double magnitude = std::fabs(v);
    if (!(magnitude < TWO_TO_52))
        return v;  // also infinities and NaN
    return std::copysign((magnitude + TWO_TO_52) - TWO_TO_52, v);
}
// Nearest int by the same rule, saturated to the int range (NaN gives 0).
inline int round_to_int(double v) {
    if (std::isnan(v))
        return 0;
    const double r = round_half_even(v);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace kontur
