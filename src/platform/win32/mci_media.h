// The show's media commands, played by the system's media control interface (WinMM's
// mciSendStringA) under the media layer's alias rules. Errors are not the show's concern:
// the first one is mentioned once on standard error and the show runs silent.
#pragma once

// The handler installed with setMediaCommandHandler.
int mciMediaCommand(const char* command);

// Closes whatever the commands opened.
void closeMciMedia();
