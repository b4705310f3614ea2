// The author box and the credit lines of both title screens, in one place.
//
// No person is named: the "author" is the project itself. The four address lines are
// placed where the author box and the title screens put name, school, street and postal
// code with town; they are chosen so that they read well in the box's order (name, school,
// town, street) and in the title screen's (name, school, street, town).
#pragma once

#include <string>

namespace lab {

inline constexpr const char* AUTHOR_HEADING = "Programmautor: ";
inline constexpr const char* AUTHOR_NAME = "Photonen-Laboratorien";
inline constexpr const char* AUTHOR_SCHOOL = "freie Lehrsoftware";
inline constexpr const char* AUTHOR_STREET = "Physik, Sekundarstufe II";
inline constexpr const char* AUTHOR_TOWN = "Version 1.0";

// The credit line under the subject of the left portrait.
inline constexpr const char* CREDIT_LINE = "Photonen-Laboratorien";

// "Programmautor:" and five blanks, empty line, name, empty line, school, town, street,
// and two lines of one blank: nine lines.
std::string authorBoxText();

} // namespace lab
