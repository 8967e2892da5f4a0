// font_gen: renders the font atlas and the glyph table of the scroll text.
//
//   font_gen --font FILE --out DIR [--compare ASSET_DIR] [--png FILE] [--list]
//
// --out writes DIR/font_atlas.bin and DIR/glyph_table.bin; --compare checks them byte for byte
// against the committed ones; --png writes a picture of the atlas with each stamped box on a
// dark blue ground; --list prints the boxes. Exits 77 when the font file is not there.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "glyph_atlas.h"
#include "common/png_file.h"

namespace {

// Truncates or creates the file; the stream state after the write tells whether both opening and
// writing succeeded.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Reports only the first difference on standard error: an unreadable file, a size mismatch, or the
// index and both values of the first differing byte.
bool sameAsFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (committed.size() != bytes.size()) {
        std::fprintf(stderr, "%s: %zu bytes, regenerated %zu\n", path.c_str(), committed.size(), bytes.size());
        return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (committed[i] != bytes[i]) {
            std::fprintf(stderr, "%s: byte %zu is %u, regenerated %u\n", path.c_str(), i, committed[i], bytes[i]);
            return false;
        }
    }
    return true;
}

bool writePicture(const std::string& path, const GlyphAtlas& atlas)
{
    // Example: a grey-0 pixel inside a box becomes (0, 0, 90), a grey-128 pixel stays (128, 128,
    // 128), and pixels outside every box keep their grey.
    std::vector<uint8_t> rgb(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 3);
    for (size_t i = 0; i < atlas.pixels.size(); ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = atlas.pixels[i];
    for (const GlyphBox& box : atlas.boxes) {
        for (int r = box.y; r < box.y + box.height; ++r) {
            for (int c = box.x; c < box.x + box.width; ++c) {
                uint8_t* p = &rgb[(static_cast<size_t>(r) * kAtlasWidth + c) * 3];
                if (p[0] == 0)
                    p[2] = 90;
            }
        }
    }
    std::string error;
    // The atlas is stored top row first, so bottomUp is false.
    if (!writePng(path, kAtlasWidth, kAtlasHeight, 3, rgb.data(), false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string font, outDir, compareDir, png;
    bool list = false;
    // An option taking a value matches only when a value follows it; otherwise it falls through,
    // like any unknown argument, to the usage message and exit status 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
        } else if (i + 1 < argc && arg == "--font") {
            font = argv[++i];
        } else if (i + 1 < argc && arg == "--out") {
            outDir = argv[++i];
        } else if (i + 1 < argc && arg == "--compare") {
            compareDir = argv[++i];
        } else if (i + 1 < argc && arg == "--png") {
            png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: font_gen --font FILE --out DIR [--compare ASSET_DIR] [--png FILE] [--list]\n");
            return 2;
        }
    }
    if (font.empty() || outDir.empty()) {
        std::fprintf(stderr, "font_gen: --font and --out are required\n");
        return 2;
    }
    struct stat info{};
    // Any stat failure counts as not installed and exits 77, which test runners such as Automake's
    // and Meson's count as a skip rather than a failure.
    if (stat(font.c_str(), &info) != 0) {
        std::printf("font_gen: %s is not installed (Debian package fonts-league-spartan); skipped\n", font.c_str());
        return 77;
    }

    GlyphAtlas atlas;
    std::string error;
    if (!renderGlyphAtlas(font, atlas, error)) {
        std::fprintf(stderr, "font_gen: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> table = encodeGlyphTable(atlas);

    // The result is ignored: an existing directory is fine, and a real failure shows up when the
    // files are written.
    mkdir(outDir.c_str(), 0755);
    const std::string atlasPath = outDir + "/font_atlas.bin";
    const std::string tablePath = outDir + "/glyph_table.bin";
    // The fresh files are written before any comparison, so a failed --compare still leaves them
    // in DIR to inspect.
    if (!writeFile(atlasPath, atlas.pixels) || !writeFile(tablePath, table)) {
        std::fprintf(stderr, "font_gen: cannot write into %s\n", outDir.c_str());
        return 1;
    }
    if (list) {
        for (int i = 0; i < kGlyphCount; ++i) {
            const GlyphBox& b = atlas.boxes[i];
            // Index i is character 32 + i; the last one, 127, is not printable, so its character
            // column shows '?'.
            std::printf("%3d %c x %3d y %3d width %2d height %2d\n", 32 + i, i < 95 ? 32 + i : '?', b.x, b.y,
                        b.width, b.height);
        }
    }
    // A failed picture ends the run before --compare, with the binaries already written.
    if (!png.empty() && !writePicture(png, atlas))
        return 1;
    if (!compareDir.empty()) {
        // The && stops at the first mismatch, so when the atlas differs the glyph table is not
        // checked or reported.
        const bool same = sameAsFile(compareDir + "/font_atlas.bin", atlas.pixels) &&
                          sameAsFile(compareDir + "/glyph_table.bin", table);
        if (!same) {
            std::fprintf(stderr, "font_gen: the committed atlas or glyph table differs from a fresh rendering\n");
            return 1;
        }
        std::printf("font_gen: %s and %s match the committed assets\n", atlasPath.c_str(), tablePath.c_str());
    }
    return 0;
}
