/*
 * Draws a lift as an SVG when its meter reports the end, and writes it to a numbered file.
 */
#include "app/lift_graph_files.h"

#include <fstream>

#include "guide/lift_graph.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/quoted_text.h"

namespace app {

LiftGraphFiles::LiftGraphFiles(std::string first, guide::LiftMeter& meter)
    : first_(std::move(first)), meter_(meter) {
    // The callback holds `this`, so the object must stay in place while lifts can still end.
    meter_.onLiftEnded([this](const guide::LiftCourse& lift) { write(lift); });
}

void LiftGraphFiles::write(const guide::LiftCourse& lift) {
    const std::string name = guide::graphFileName(first_, ++written_);
    const std::string svg = guide::liftGraphSvg(lift, meter_.neededRate(lift));
    std::ofstream out(platform::pathFromUtf8(name), std::ios::binary | std::ios::trunc);
    out << svg;
    // Closing flushes what is buffered, so a disk that fills up only now still shows in the test.
    out.close();
    if (!out) {
        platform::warn("cannot write the graph " + platform::escapedForMessage(name));
        failed_ = true;
    }
}

}  // namespace app
