// kabrino-capture: the show rendered headless to PNG pictures, an MP4 video and state
// snapshots, with a fixed seed and fixed frame times. See --help.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "capture_drawing.h"
#include "capture_options.h"
#include "capture_session.h"
#include "segment_join.h"
#include "util/process_tuning.h"

int main(int argc, char** argv)
{
    tuneProcessForRendering();
    CaptureOptions options;
    std::string error;
    switch (parseCaptureOptions(argc, argv, options, error)) {
    case ParseOutcome::Help:
        std::fputs(captureUsage(), stdout);
        return 0;
    case ParseOutcome::Version:
        std::printf("kabrino-capture %s\n", kabrinoVersion());
        return 0;
    case ParseOutcome::Error:
        std::fprintf(stderr, "kabrino-capture: %s (see --help)\n", error.c_str());
        return 2;
    case ParseOutcome::Run:
        break;
    }
    if (!captureCanDraw() && (!options.pngDir.empty() || !options.videoPath.empty())) {
        std::fprintf(stderr, "kabrino-capture: --png and --video need the Linux build; "
                             "this one writes state snapshots only (--dump-state)\n");
        return 2;
    }
    return options.joinDir.empty() ? runCapture(options) : runJoin(options);
}
