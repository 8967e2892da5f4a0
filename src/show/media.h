// Media command strings ("open \"file\" alias name", "play name", ...), handed to whatever
// plays sound: the platform's interpreter in the demo, a recorder in tests, nothing at all
// in headless tools.
#pragma once

using MediaCommandHandler = int (*)(const char* command);

// Installs the handler; null drops every command. Returns the previous one.
MediaCommandHandler setMediaCommandHandler(MediaCommandHandler handler);

// Sends one command; the result is the handler's (0 = done), or -1 with no handler.
int sendMediaCommand(const char* command);
