// Writes 8-bit RGB or RGBA pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>

// `pixels` holds height rows of width * channels bytes; with bottomUp the first row in
// memory is the bottom of the picture (as glReadPixels returns it). channels is 3 or 4.
// On failure returns false with a reason and leaves no file behind.
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              bool bottomUp, std::string& error);
