// Where a failed shader compile's log goes: standard error, and whatever the program installs
// besides (the demo shows a message box captioned "The shader engine says:"). Both drawing
// paths report here.
#pragma once

using ShaderErrorReporter = void (*)(const char* log);
// Null: standard error only.
extern ShaderErrorReporter shaderErrorReporter;

// Reports `log`; a null or empty log as "(no log)".
void reportShaderLog(const char* log);
