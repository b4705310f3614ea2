// Forms that German typography of the teaching pages replaces, for the texts tests of both
// laboratories. The fixed first line of a page stays as it is and is not checked.
#pragma once

#include <ostream>
#include <string_view>

namespace lab::testing {

struct PageForm {
    const char* name;       // the row's name in the test report
    std::string_view found; // what must not appear after a page's first line
    const char* instead;    // what the page writes instead
};

inline constexpr PageForm PAGE_FORMS_TO_AVOID[] = {
    {"StraightDoubleQuote", "\"", "„…“"},
    {"StraightSingleQuote", "'", "‚…‘"},
    {"ZumBeispiel", "z.B.", "z. B."},
    {"UnterAnderem", "u.a.", "u. a."},
    {"ImAllgemeinen", "i.A.", "im Allgemeinen"},
    {"SoDass", "so dass", "sodass"},
    {"FacheAsNoun", "-fache", "-Fache"},
    {"HeisenbergAsAdjective", "Heisenbergsche", "heisenbergsche"},
};

inline void PrintTo(const PageForm& form, std::ostream* out) { *out << form.name; }

} // namespace lab::testing
