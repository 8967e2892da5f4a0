// State snapshots written to disk: one file a frame, whole or not at all.
#pragma once

#include <cstdint>
#include <string>

#include "show/state_snapshot.h"

// Writes DIR/state-NNNNNN.bin whole, or nothing with a reason.
bool writeStateSnapshot(const std::string& directory, const ShowState& show, uint32_t frame,
                        std::string& error);
