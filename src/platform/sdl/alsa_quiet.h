// Keeps libasound's own error lines (a dozen of them on a machine without a sound card) off
// standard error; the media player says in one line of its own that the show runs silent.
#pragma once

// Once, before SDL's audio starts; later calls do nothing.
void silenceAlsaErrors();
