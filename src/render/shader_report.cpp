#include "render/shader_report.h"

#include <cstdio>

ShaderErrorReporter shaderErrorReporter = nullptr;

void reportShaderLog(const char* log)
{
    // A driver may give no log at all; the box still needs a text.
    if (log == nullptr || log[0] == '\0')
        log = "(no log)";
    std::fputs(log, stderr);
    std::fputs("\n", stderr);
    if (shaderErrorReporter != nullptr)
        shaderErrorReporter(log);
}
