#include "show/media.h"

namespace {
MediaCommandHandler currentHandler = nullptr;
}

MediaCommandHandler setMediaCommandHandler(MediaCommandHandler handler)
{
    const MediaCommandHandler previous = currentHandler;
    currentHandler = handler;
    return previous;
}

int sendMediaCommand(const char* command)
{
    return currentHandler != nullptr ? currentHandler(command) : -1;
}
