// The author box and the credit lines of both title screens, in one place.
//
// No person is named: the author is the team of the project. The four address lines are
// placed where the author box and the title screens put name, school, street and postal
// code with town; each line stands on its own, so that they read well in the box's order
// (name, school, town, street) and in the title screen's (name, school, street, town).
#pragma once

#include <string>

namespace lab {

inline constexpr const char* AUTHOR_HEADING = "Programmautor: ";
inline constexpr const char* AUTHOR_NAME = "Team Photonen-Laboratorien";
inline constexpr const char* AUTHOR_SCHOOL = "Freie Lehrsoftware";
inline constexpr const char* AUTHOR_STREET = "Physik, Sekundarstufe II";
inline constexpr const char* AUTHOR_TOWN = "Version 1.0";

// The credit line under the subject of the left portrait: the project's name and the year
// of this version. It must fit between its place and the portrait's right edge in the
// small title font, so the name stands there without "Team".
inline constexpr const char* CREDIT_LINE = "Photonen-Laboratorien, 2026";

// "Programmautor:" and five blanks, empty line, name, empty line, school, town, street,
// and two lines of one blank: nine lines.
std::string authorBoxText();

} // namespace lab
