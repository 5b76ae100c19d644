#include "export/selection.h"

#include "text/fixed_text.h"
#include "text/shared_strings.h"

namespace kontur {

bool choice_is_solved(const CaseResults& results, const SolutionChoice& choice) {
    return !choice.chosen() || results.case_solved[choice.case_number - 1] == 1;
}

namespace {

// "Fall 3 (Zwischenliegende Kreise 1)".
std::string case_named(const SolutionChoice& choice) {
    return "Fall " + std::to_string(choice.case_number) + " (" +
           case_caption_utf8(choice.case_number - 1) + ")";
}

}  // namespace

std::string choice_option_text(const SolutionChoice& choice) {
    const std::string case_number = std::to_string(choice.case_number);
    if (choice.profile)
        return "--profile " + case_number;
    return "--solution " + case_number + "." + std::to_string(choice.solution_number);
}

std::string unsolved_choice_text(const SolutionChoice& choice) {
    return choice_option_text(choice) + ": " + case_named(choice) + " hat keine L\xC3\xB6sung";
}

ContourSet chosen_contours(const ContourSet& contours, const SolutionChoice& choice) {
    ContourSet chosen;
    for (const SolutionContour& contour : contours)
        if (choice.shows(contour.case_index, contour.solution_number))
            chosen.add(contour);
    return chosen;
}

std::optional<CaseProfile> chosen_profile(const Calculation& calculation,
                                          const ContourSet& contours,
                                          const SolutionChoice& choice) {
    if (!choice.profile || contours.count != 2)
        return std::nullopt;
    return case_profile(calculation.input, contours.storage[0], contours.storage[1],
                        calculation.display.display_mode);
}

std::string profile_refusal_text(const Calculation& calculation, const SolutionChoice& choice,
                                 const CaseProfile& profile) {
    const std::string head =
        choice_option_text(choice) + ": " + case_named(choice) + " hat kein geschlossenes Profil: ";
    const std::string r3 = "R3 = " + plain_number(calculation.input.r3);
    const std::string k = std::to_string(choice.case_number);
    const std::string mode =
        std::string("Darstellungsart ") + (calculation.display.display_mode != 0 ? "1" : "0");
    switch (profile.fault) {
        case ProfileFault::SolutionsCoincide:
            return head +
                   "beide L\xC3\xB6sungen sind derselbe Kreis (sein Mittelpunkt liegt auf "
                   "der Linie M1-M2)";
        case ProfileFault::NoFillets:
            return head + r3 + " ist kein Bogen, die Kreise 1 und 2 sto\xC3\x9F" +
                   "en ohne \xC3\x9C" + "bergang aneinander";
        case ProfileFault::FilletsCross:
            return head + "die \xC3\x9C" + "bergangsb\xC3\xB6gen " + r3 + " der L\xC3\xB6sungen " +
                   k + ".1 und " + k + ".2 reichen \xC3\xBC" + "ber die Linie M1-M2 und kreuzen " +
                   "sich, die Kontur schneidet sich selbst (" + mode + ")";
        case ProfileFault::GivenArcsCross:
            return head + "die B\xC3\xB6gen der Kreise 1 und 2 schneiden sich, die Kontur " +
                   "schneidet sich selbst (" + mode + ")";
        case ProfileFault::None:
            break;
    }
    return head;
}

}  // namespace kontur
