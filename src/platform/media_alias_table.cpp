/*
 * Keeps up to eight alias-to-file pairs in fixed slots and filters the command strings handed to a
 * sender. An open of the file an alias already holds is dropped, and an open of another file under
 * that alias is preceded by a close of it. Unparsed commands pass straight through, as do play and
 * stop. A close releases the matching slot, or every slot when the alias is "all".
 */
#include "platform/media_alias_table.h"

#include <strings.h>

#include <cstring>

namespace {

// Aliases are words of the command language, which ignores case.
bool sameAlias(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

}  // namespace

MediaAliasTable::Slot* MediaAliasTable::find(const char* alias)
{
    for (Slot& slot : slots_)
        if (slot.used && sameAlias(slot.alias, alias))
            return &slot;
    return nullptr;
}

const MediaAliasTable::Slot* MediaAliasTable::find(const char* alias) const
{
    for (const Slot& slot : slots_)
        if (slot.used && sameAlias(slot.alias, alias))
            return &slot;
    return nullptr;
}

MediaAliasTable::Slot* MediaAliasTable::freeSlot()
{
    for (Slot& slot : slots_)
        if (!slot.used)
            return &slot;
    return nullptr;
}

int MediaAliasTable::forward(const char* command, Sender send)
{
    MediaCommand parsed;
    if (!parseMediaCommand(command, parsed))
        return send(command);

    if (parsed.verb == MediaVerb::Close) {
        if (sameAlias(parsed.alias, "all")) {
            for (Slot& slot : slots_)
                slot.used = false;
        } else if (Slot* slot = find(parsed.alias)) {
            slot->used = false;
        }
        return send(command);
    }
    if (parsed.verb != MediaVerb::Open)
        return send(command);

    Slot* slot = find(parsed.alias);
    if (slot != nullptr) {
        // Files are compared exactly, unlike aliases, so the same file spelled in another case
        // counts as a different file and is closed and reopened.
        if (std::strcmp(slot->file, parsed.file) == 0)
            return 0;
        // Room for "close " plus an alias of up to kMediaNameSize - 1 characters and its NUL.
        char close[kMediaNameSize + 16];
        std::strcpy(close, "close ");
        std::strcat(close, slot->alias);
        send(close);
    } else {
        slot = freeSlot();
    }
    const int result = send(command);
    // With every slot taken the interpreter keeps the books on its own.
    if (slot != nullptr) {
        slot->used = true;
        std::memcpy(slot->alias, parsed.alias, sizeof slot->alias);
        std::memcpy(slot->file, parsed.file, sizeof slot->file);
    }
    return result;
}

const char* MediaAliasTable::fileOf(const char* alias) const
{
    const Slot* slot = find(alias);
    return slot != nullptr ? slot->file : "";
}
