// The shell's own box texts, shared by both programs: the start-up notice and the author
// box. The author's lines themselves are in author.h.
#include "alerts.h"
#include "author.h"

namespace lab {

const std::string STARTUP_NOTICE =
    " Beenden nur mit QUIT!||| Mit beiden Maustasten gleichzeitig| unterbrechen Sie jede "
    "Funktion !||";

std::string authorBoxText() {
    return std::string("Programmautor:     ") // five blanks
           + "|"                              // empty line
           + "|" + AUTHOR_NAME                //
           + "|"                              // empty line
           + "|" + AUTHOR_SCHOOL              //
           + "|" + AUTHOR_TOWN                // postal code and town
           + "|" + AUTHOR_STREET              //
           + "| "                             // a line of one blank
           + "| ";                            // the last line of one blank
}

} // namespace lab
