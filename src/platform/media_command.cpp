/*
 * Parses one media command string into a verb, a file and an alias, reading it token by token
 * through a shared cursor. An open takes a file and an optional "alias NAME". Play, stop and close
 * each take exactly one alias. Leftover words, an unknown verb or a token too long for its buffer
 * all make the parse fail.
 */
#include "platform/media_command.h"

#include <strings.h>

#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads one word, or a quoted text without its quotes; false at the end or when it does not fit.
bool nextToken(const char*& cursor, char* out, size_t outSize)
{
    while (isSpace(*cursor))
        ++cursor;
    if (*cursor == '\0')
        return false;
    size_t length = 0;
    if (*cursor == '"') {
        ++cursor;
        while (*cursor != '"') {
            // A quoted token must close before the end and leave room for its NUL: with outSize 4,
            // "abc" fits but "abcd" fails when length reaches 3.
            if (*cursor == '\0' || length + 1 >= outSize)
                return false;
            out[length++] = *cursor++;
        }
        ++cursor;
        // A closing quote must be followed by a space or the end, so "a"b is refused.
        if (*cursor != '\0' && !isSpace(*cursor))
            return false;
    } else {
        while (*cursor != '\0' && !isSpace(*cursor)) {
            if (*cursor == '"' || length + 1 >= outSize)
                return false;
            out[length++] = *cursor++;
        }
    }
    out[length] = '\0';
    // An empty pair of quotes gives length 0 and is refused like a missing token.
    return length > 0;
}

bool atEnd(const char* cursor)
{
    while (isSpace(*cursor))
        ++cursor;
    return *cursor == '\0';
}

}  // namespace

bool parseMediaCommand(const char* text, MediaCommand& command)
{
    if (text == nullptr)
        return false;
    const char* cursor = text;
    char verb[16];
    if (!nextToken(cursor, verb, sizeof verb))
        return false;

    if (strcasecmp(verb, "open") == 0) {
        command.verb = MediaVerb::Open;
        if (!nextToken(cursor, command.file, sizeof command.file))
            return false;
        if (atEnd(cursor)) {
            // Without an alias, the file name doubles as the alias; both buffers are
            // kMediaNameSize bytes.
            std::memcpy(command.alias, command.file, sizeof command.alias);
            return true;
        }
        char keyword[16];
        if (!nextToken(cursor, keyword, sizeof keyword) || strcasecmp(keyword, "alias") != 0)
            return false;
        return nextToken(cursor, command.alias, sizeof command.alias) && atEnd(cursor);
    }

    if (strcasecmp(verb, "play") == 0)
        command.verb = MediaVerb::Play;
    else if (strcasecmp(verb, "stop") == 0)
        command.verb = MediaVerb::Stop;
    else if (strcasecmp(verb, "close") == 0)
        command.verb = MediaVerb::Close;
    else
        return false;
    command.file[0] = '\0';
    return nextToken(cursor, command.alias, sizeof command.alias) && atEnd(cursor);
}
