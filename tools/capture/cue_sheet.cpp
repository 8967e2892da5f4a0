/*
 * Writes and reads the cue sheet, a small text file with a run's frame rate, video length and
 * sound cues. formatCueSheet writes a header line, the fps and video-frames lines, then one cue
 * line per sound. parseCueSheet reads that format back, checks each value and reports the first
 * bad line by its number. writeCueSheet hands the text to writeFileAtomically, and readCueSheet
 * puts the path before any error.
 */
#include "cue_sheet.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "output_files.h"

namespace {

bool parseNumber(const std::string& word, uint32_t& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // Only a whole unsigned decimal number that fills the word passes: "12" does, while "", "-1",
    // "12s" and anything past 4294967295 fail.
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

std::string formatCueSheet(const CueSheet& sheet)
{
    std::string text = "kabrino-cues 1\nfps " + std::to_string(sheet.fps) + "\nvideo-frames "
        + std::to_string(sheet.videoFrames) + "\n";
    for (const AudioCue& cue : sheet.cues)
        text += "cue " + std::to_string(cue.startMs) + " "
            + (cue.endMs == UINT32_MAX ? std::string("-") : std::to_string(cue.endMs)) + " " + cue.file
            + "\n";
    return text;
}

bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error)
{
    sheet = CueSheet{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool sawFps = false;
    bool sawFrames = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        std::string first;
        std::string second;
        // Only the first two words are read here; a cue line reads its end and its file below, and
        // the file name is the rest of the line, spaces included.
        words >> key >> first;
        if (number == 1) {
            if (key != "kabrino-cues" || first != "1")
                return fail("not a cue sheet (no \"kabrino-cues 1\" first)");
            continue;
        }
        uint32_t value = 0;
        if (key == "fps") {
            if (!parseNumber(first, value) || (value != 100 && value != 60 && value != 50))
                return fail("fps is 100, 60 or 50");
            sheet.fps = static_cast<int>(value);
            sawFps = true;
        } else if (key == "video-frames") {
            if (!parseNumber(first, value))
                return fail("video-frames needs a whole number");
            sheet.videoFrames = value;
            sawFrames = true;
        } else if (key == "cue") {
            AudioCue cue;
            words >> second;
            std::getline(words >> std::ws, cue.file);
            // With "-" as the end, cue.endMs keeps AudioCue's default value.
            if (!parseNumber(first, cue.startMs) || cue.file.empty()
                || (second != "-" && (!parseNumber(second, cue.endMs) || cue.endMs < cue.startMs)))
                return fail("a cue is START END|- FILE, END not before START");
            // Starts must not go down, but equal starts are allowed.
            if (!sheet.cues.empty() && sheet.cues.back().startMs > cue.startMs)
                return fail("cues out of order");
            sheet.cues.push_back(cue);
        } else if (!key.empty()) {
            return fail("unknown entry '" + key + "'");
        }
    }
    // An empty text has no first line to fail on, so it is caught here; when both fps and
    // video-frames are missing, the fps line is named.
    if (number == 0)
        return fail("empty");
    if (!sawFps || !sawFrames)
        return fail("no " + std::string(sawFps ? "video-frames" : "fps") + " line");
    return true;
}

bool writeCueSheet(const std::string& path, const CueSheet& sheet, std::string& error)
{
    const std::string text = formatCueSheet(sheet);
    return writeFileAtomically(path, text.data(), text.size(), error);
}

bool readCueSheet(const std::string& path, CueSheet& sheet, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseCueSheet(text.str(), sheet, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
