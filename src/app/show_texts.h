// The words the program shows in its boxes (the desktop's message boxes, the page's overlays).
#pragma once

constexpr const char* kQuestionText = "Press Yes for Full Screen, No for Windowed";
constexpr const char* kQuestionCaption = "Full Screen?";
constexpr const char* kFailureCaption = "kabrino";
constexpr const char* kShaderReportCaption = "The shader engine says:";
