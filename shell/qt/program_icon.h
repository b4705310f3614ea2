// The icon of a program's windows, from the icon files built into the program.
//
// Each program carries its icon theme's PNG sizes as Qt resources under
// :/icons/SIZExSIZE/apps/NAME.png, the same files that an installation puts into the
// hicolor theme, so the window shows its icon whether or not the theme is installed.
#pragma once

#include <QIcon>
#include <QString>

namespace lab {

// Every size built in for `programName`; a null icon when the program carries none.
QIcon programIcon(const QString& programName);

} // namespace lab
