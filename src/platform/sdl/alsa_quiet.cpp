#include "platform/sdl/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace {

// libasound prints through this when set; SDL loads the same library, so it reaches SDL's
// calls too.
void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void silenceAlsaErrors()
{
    snd_lib_error_set_handler(dropAlsaError);
}
