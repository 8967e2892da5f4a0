#include "snapshot_files.h"

#include "output_files.h"

namespace {

// One snapshot at a time: too large for a stack.
uint8_t snapshotBuffer[kStateSnapshotBytes];

}  // namespace

bool writeStateSnapshot(const std::string& directory, const ShowState& show, uint32_t frame,
                        std::string& error)
{
    encodeStateSnapshot(show, frame, snapshotBuffer);
    return writeFileAtomically(directory + "/" + stateSnapshotName(frame), snapshotBuffer,
                               sizeof snapshotBuffer, error);
}
