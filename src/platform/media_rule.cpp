/*
 * Keeps kSlots alias slots and turns each command into a MediaDecision, changing only the slots'
 * bookkeeping and never touching a sound. take is the one entry point; find matches aliases
 * case-blind, and reset clears every slot for close all.
 */
#include "platform/media_rule.h"

#include <strings.h>

#include <cstring>

int MediaRule::find(const char* alias) const
{
    for (int i = 0; i < kSlots; ++i)
        if (slots_[i].used && strcasecmp(slots_[i].alias, alias) == 0)
            return i;
    return -1;
}

const char* MediaRule::fileOf(int slot) const
{
    if (slot < 0 || slot >= kSlots || !slots_[slot].used)
        return "";
    return slots_[slot].file;
}

void MediaRule::reset()
{
    for (Slot& slot : slots_)
        slot = Slot{};
}

MediaDecision MediaRule::take(const MediaCommand& command, MediaFileCheck check)
{
    MediaDecision decision;
    if (command.verb == MediaVerb::Close && strcasecmp(command.alias, "all") == 0) {
        reset();
        decision.step = MediaStep::CloseAll;
        return decision;
    }
    decision.slot = find(command.alias);

    if (command.verb == MediaVerb::Open) {
        // File names are compared with strcmp, unlike aliases, so the same file spelled with other
        // letter case leads to a Reopen.
        if (decision.slot >= 0 && std::strcmp(slots_[decision.slot].file, command.file) == 0)
            return decision;
        decision.problem = check != nullptr ? check(command.file) : nullptr;
        if (decision.problem != nullptr) {
            decision.step = MediaStep::Missing;
            return decision;
        }
        decision.step = MediaStep::Reopen;
        if (decision.slot < 0) {
            decision.step = MediaStep::Open;
            // The loop condition stops at the first free slot, so the lowest free index is taken.
            for (int i = 0; i < kSlots && decision.slot < 0; ++i)
                if (!slots_[i].used)
                    decision.slot = i;
            if (decision.slot < 0) {
                decision.step = MediaStep::NoFreeAlias;
                return decision;
            }
        }
        Slot& slot = slots_[decision.slot];
        // Clearing the whole slot also clears playing and started, so the first play after an open
        // or reopen reports again as false.
        slot = Slot{};
        slot.used = true;
        std::memcpy(slot.alias, command.alias, sizeof slot.alias);
        std::memcpy(slot.file, command.file, sizeof slot.file);
        return decision;
    }

    // Play, stop or close of an alias that holds nothing gives UnknownAlias with slot -1. This
    // includes closing an alias a second time.
    if (decision.slot < 0) {
        decision.step = MediaStep::UnknownAlias;
        return decision;
    }
    Slot& slot = slots_[decision.slot];
    switch (command.verb) {
    case MediaVerb::Play:
        if (!slot.playing) {
            decision.step = MediaStep::Play;
            // Example: open, then play (again false), then stop, then play (again true). A second
            // play with no stop in between stays Nothing.
            decision.again = slot.started;
            slot.playing = true;
            slot.started = true;
        }
        break;
    case MediaVerb::Stop:
        if (slot.playing) {
            decision.step = MediaStep::Stop;
            slot.playing = false;
        }
        break;
    case MediaVerb::Close:
        decision.step = MediaStep::Close;
        // The decision keeps the freed slot's index so the player knows which sound to close.
        slot = Slot{};
        break;
    case MediaVerb::Open:
        break;
    }
    return decision;
}
