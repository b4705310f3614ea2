// The guided experiments: version choice of experiment 4 and the in-run prompts.
#include "lumetra.h"

namespace lab {

void Lumetra::chooseVersion4() {}
void Lumetra::fateQuestion() {}
void Lumetra::predictionPrompt() {}

} // namespace lab
