/*
 * Writes an 8-bit RGB or RGBA picture to a PNG file with libpng. On any failure it closes and
 * removes the partly written file, sets `error` and returns false.
 */
#include "util/png_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              bool bottomUp, std::string& error)
{
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        error = "bad picture size or channel count";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The default libpng error handling longjmps to png_jmpbuf, so no error callbacks are passed.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        std::remove(path.c_str());
        error = "out of memory";
        return false;
    }
    // Any libpng error from here on returns to this branch through longjmp. Info is freed too,
    // since it exists by now.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        error = path + ": write failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A mid-low zlib level.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        // With bottomUp the rows are written last first: height 4 writes stored rows 3, 2, 1, 0.
        const int source = bottomUp ? height - 1 - y : y;
        png_write_row(png, pixels + static_cast<size_t>(source) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes buffered data and can fail on its own, so its result decides success.
    if (std::fclose(file) != 0) {
        std::remove(path.c_str());
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
