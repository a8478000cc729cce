#pragma once

// The record file the game ships with: 100 kg by Matti, its check number
// 100 x 5 x 31337 / 997.5 = 15707.77... written whole.

#include <string>

namespace testing_support {

inline const std::string kDefaultRecord = "100,\"Matti\",15707\r\n";

}  // namespace testing_support
