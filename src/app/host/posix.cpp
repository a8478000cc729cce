// The hints of a POSIX host speak of its shell.

#include "app/hint_words.h"

namespace app {

const HintWords& hostHintWords() {
    return posixHintWords();
}

}  // namespace app
