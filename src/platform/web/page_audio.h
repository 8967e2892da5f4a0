// The show's media commands in a page: one audio element per alias, playing a file that sits
// beside the page, under the media rule every system follows.
#pragma once

// The show's media handler on the page: 0 when the command was taken, as MCI answers.
int pageMediaCommand(const char* command);

// Every alias closed and forgotten: the show is over.
void closePageAudio();
