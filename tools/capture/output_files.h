// Output files that appear whole or not at all: written under a temporary name beside
// their final place, then renamed.
#pragma once

#include <cstddef>
#include <string>

// Creates the directory (and its parents) when missing and checks that files can be
// created in it. False with a reason otherwise.
bool prepareOutputDirectory(const std::string& directory, std::string& error);

// Checks that a file can be created beside `path` (in its directory).
bool checkFileCanBeCreated(const std::string& path, std::string& error);

// A fresh temporary name in the same directory as `path` (so a rename is atomic).
std::string temporaryPathBeside(const std::string& path);

// Writes `size` bytes to a temporary file beside `path` and renames it into place.
// On failure nothing is left behind.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Renames `from` to `to`; on failure removes `from` and says why.
bool moveIntoPlace(const std::string& from, const std::string& to, std::string& error);
