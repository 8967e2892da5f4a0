// The show in a web page: sets up the canvas and asks the start-up question; the page's
// script hands the answers back through the two functions below.
#include <emscripten/emscripten.h>

#include "app/page/page_shell.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void kabrinoAnswer(int fullScreen)
{
    answerPage(fullScreen != 0);
}

EMSCRIPTEN_KEEPALIVE void kabrinoPlayAgain()
{
    playPageAgain();
}

// Three doubles: frames, simulation ms, drawing-call ms (PageFrameCosts).
EMSCRIPTEN_KEEPALIVE const double* kabrinoFrameCosts()
{
    return &pageFrameCosts().frames;
}

EMSCRIPTEN_KEEPALIVE uint32_t kabrinoShowTime()
{
    return pageShowTime();
}

}  // extern "C"

int main()
{
    startPage();
    // The browser's main loop takes over once the question is answered.
    return 0;
}
