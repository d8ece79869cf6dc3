#pragma once
// A document the client has open: its text as the client holds it, and its last analysis.
#include <optional>
#include <string>

#include <chrono>

#include "analysis/DocumentAnalysis.h"

struct LspDocument {
    std::string uri;
    std::string path;  // the file the analysis names (the URI's path)
    std::string text;
    long long version = 0;
    bool analysed = false;  // `analysis` is of `text`
    DocumentAnalysis analysis;
    // When its diagnostics are next due: the end of the pause after the last change.
    std::optional<std::chrono::steady_clock::time_point> diagnosticsDue;
};
