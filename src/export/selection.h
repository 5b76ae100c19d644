// Which solutions an output shows: all of them, the one solution that
// --solution chose, or both solutions of the case whose closed profile
// --profile asked for. Every output of a calculation asks this one rule.
#pragma once

#include <optional>
#include <string>

#include "calculation/calculation.h"
#include "contour/contour.h"
#include "contour/profile.h"

namespace kontur {

// Case case_number (1..4), solution solution_number (1 or 2); case 0 means
// every solution. A profile choice is case case_number with both solutions
// (solution_number 0) and the case's closed profile.
struct SolutionChoice {
    int case_number = 0;
    int solution_number = 0;
    bool profile = false;
    bool chosen() const { return case_number != 0; }
    // Whether an output shows solution_number (1, 2) of case_index (0..3),
    // or any solution of it when solution_number is 0.
    bool shows(int case_index, int solution_number_asked = 0) const {
        if (!chosen())
            return true;
        return case_index + 1 == case_number &&
               (solution_number_asked == 0 || solution_number == 0 ||
                solution_number_asked == solution_number);
    }
    bool operator==(const SolutionChoice&) const = default;
};

// Whether the chosen solution exists in the calculation (every choice does
// when none was made).
bool choice_is_solved(const CaseResults& results, const SolutionChoice& choice);

// What is said when the chosen case has no solution, naming the choice and
// the case.
std::string unsolved_choice_text(const SolutionChoice& choice);

// The contours the choice shows, in their order.
ContourSet chosen_contours(const ContourSet& contours, const SolutionChoice& choice);

// The option that made the choice, as a message names it: "--solution 3.1", "--profile 2".
std::string choice_option_text(const SolutionChoice& choice);

// The closed profile of a profile choice, from the contours of its case's two
// solutions (the chosen contours); nothing for any other choice. The profile
// may be refused: see profile_refusal_text.
std::optional<CaseProfile> chosen_profile(const Calculation& calculation,
                                          const ContourSet& contours, const SolutionChoice& choice);

// What is said when the chosen case has no profile: which case and why, in
// a machinist's words, on one line (UTF-8).
std::string profile_refusal_text(const Calculation& calculation, const SolutionChoice& choice,
                                 const CaseProfile& profile);

}  // namespace kontur
