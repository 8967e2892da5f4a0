#include "render/shader_report.h"

#include <cstdio>

void reportShaderLog(const ShaderReport& report, const char* log)
{
    // A driver may give no log at all; the box still needs a text.
    if (log == nullptr || log[0] == '\0')
        log = "(no log)";
    std::fputs(log, stderr);
    std::fputs("\n", stderr);
    if (report.show != nullptr)
        report.show(log, report.user);
}
