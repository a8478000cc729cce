#pragma once

// Lines, filled boxes and circle outlines on the graphics screen. Coordinates are rounded to
// whole pixels, halves to even; a call without a colour uses the current colour.

#include "console/text_screen.h"

namespace console {

class Drawing {
  public:
    Drawing(platform::Machine& machine, TextScreen& screen);

    void drawLine(double x1, double y1, double x2, double y2);
    void drawLine(double x1, double y1, double x2, double y2, int colour);
    void fillBox(double x1, double y1, double x2, double y2);
    void fillBox(double x1, double y1, double x2, double y2, int colour);
    void drawCircle(double x, double y, double r, int colour);

  private:
    void requireGraphics() const;  // error 5 on the text screen

    platform::Machine& machine_;
    TextScreen& screen_;
};

}  // namespace console
