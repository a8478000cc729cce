// The hints on Windows speak of Explorer and its command prompt.

#include "app/hint_words.h"

namespace app {

const HintWords& hostHintWords() {
    return windowsHintWords();
}

}  // namespace app
