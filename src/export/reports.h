// What kontur-calc writes to standard output: the calculation as German text
// for a terminal, as CSV rows of points, or as JSON.
#pragma once

#include <string>
#include <string_view>

#include "calculation/calculation.h"
#include "contour/contour.h"
#include "contour/profile.h"
#include "export/selection.h"

namespace kontur {

// The entered values, then per case its caption and "keine Lösung" or its
// solutions' centre and touching points, numbers as the values panel writes them.
// With a choice, only the chosen case and solution.
std::string text_report(const Calculation& calculation, const SolutionChoice& choice = {});

// "case,solution,point,x,y,page,name", then a row per point of every solved
// case: centre, touch1 (on circle 1), touch2 (on circle 2), numbers as the
// panel shows them without the padding blanks, then the result page that
// shows the point and the name it has there (M3, S1, ...).
std::string csv_report(const Calculation& calculation, const SolutionChoice& choice = {});
// The header's columns.
inline constexpr const char* CSV_HEADER = "case,solution,point,x,y,page,name";
// The rows of csv_report without its header, each row after lead.
void append_csv_rows(std::string& out, const Calculation& calculation, const SolutionChoice& choice,
                     std::string_view lead);

// {"input": {...}, "cases": [...]}: the stored single-precision values, each
// written in the shortest form that reads back to the same float; per
// solution its result page and its points' names on that page as "page" and
// "names": {"centre": "M3", "touch1": "S1", "touch2": "S2"}, and, when it has
// one in contours, its exact contour as "contour": {"arcs": [...],
// "lines": [...]}, in double precision.
// With a choice, "cases" holds only the chosen case with the chosen solution
// (both of a profile choice). With a profile that exists, its case object
// gains "profile": {"arcs": [...]}, the arcs written as a contour's.
std::string json_report(const Calculation& calculation, const ContourSet& contours,
                        const SolutionChoice& choice = {}, const CaseProfile* profile = nullptr);
// The same object on one line, and a line end: a line of JSON Lines.
void append_json_line(std::string& out, const Calculation& calculation, const ContourSet& contours,
                      const SolutionChoice& choice = {});

}  // namespace kontur
