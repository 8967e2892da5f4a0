// Where a failed shader compile's log goes: standard error, and whatever the drawing's owner
// hands to the path's set-up besides (the demo shows a message box captioned "The shader
// engine says:"). Both drawing paths report here.
#pragma once

// `show` gets the log and `user`; a null `show` reports to standard error only.
struct ShaderReport {
    void (*show)(const char* log, void* user) = nullptr;
    void* user = nullptr;
};

// Reports `log`; a null or empty log as "(no log)".
void reportShaderLog(const ShaderReport& report, const char* log);
