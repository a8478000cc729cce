#pragma once

// --graph FILE: the graph of each lift written as it ends, to FILE, then FILE-2.svg ...

#include <string>

#include "guide/lift_meter.h"

namespace app {

class LiftGraphFiles {
  public:
    // Follows the lifts of `meter`, which must outlive this.
    LiftGraphFiles(std::string first, guide::LiftMeter& meter);

    // Whether a graph could not be written (each one was said on standard error).
    bool failed() const { return failed_; }

  private:
    void write(const guide::LiftCourse& lift);

    std::string first_;
    guide::LiftMeter& meter_;
    int written_ = 0;
    bool failed_ = false;
};

}  // namespace app
