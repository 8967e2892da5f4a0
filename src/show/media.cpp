/*
 * Passes one media command to the handler, if there is one.
 */
#include "show/media.h"

int sendMediaCommand(MediaCommandHandler handler, const char* command)
{
    return handler != nullptr ? handler(command) : -1;
}
