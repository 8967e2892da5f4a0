/*
 * Writes 8-bit RGB or RGBA rows to a PNG through libpng, using its own write and flush callbacks
 * that record the first system error so a failure can be reported by its cause. Any libpng error
 * jumps back to the setjmp in writePng, which frees libpng's state and closes and removes the
 * half-written file. Rows are fed top first, taken from the end of the buffer when it is
 * bottom-up.
 */
#include "common/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

namespace {

// Where libpng writes, and the first system error met there (libpng itself only says
// "Write Error").
struct PngOutput {
    FILE* file = nullptr;
    int error = 0;
};

void writeData(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, output->file) != length) {
        // fwrite need not set errno; EIO then still marks the failure as a system error.
        output->error = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushData(png_structp png)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    // A write error already recorded is kept rather than replaced by the flush's.
    if (std::fflush(output->file) != 0 && output->error == 0)
        output->error = errno != 0 ? errno : EIO;
}

// No "libpng error" line on standard error: the caller reports the failure with its cause.
void quietError(png_structp png, png_const_charp)
{
    // libpng's error handler must not return, so it jumps straight back to writePng's setjmp
    // without printing the message.
    png_longjmp(png, 1);
}

} // namespace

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
    PngOutput output;
    output.file = file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        std::remove(path.c_str());
        error = "out of memory";
        return false;
    }
    // Every libpng failure from here on lands in this branch; output.error names the cause when a
    // callback saw one, otherwise the generic text is used.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        error = path + ": " + (output.error != 0 ? std::strerror(output.error) : "write failed");
        return false;
    }
    png_set_write_fn(png, &output, writeData, flushData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        // Example: with height 4 and bottomUp, memory rows 3, 2, 1, 0 are written in that order.
        const int source = bottomUp ? height - 1 - y : y;
        png_write_row(png, pixels + static_cast<size_t>(source) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show up here.
    if (std::fclose(file) != 0) {
        std::remove(path.c_str());
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
