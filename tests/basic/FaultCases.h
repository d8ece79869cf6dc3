#pragma once
// The fault tables' rows: a mistake, where the compiler must report it, and the check of one row.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "CompileHelper.h"

struct FaultCase {
    const char* what;
    const char* source;
    CompileError error;
    std::int32_t line;
    std::int32_t column = -1;       // -1: not checked
    const char* subject = nullptr;  // null: not checked
};

// The program fails with the row's error at the row's line, and column and subject where the row gives them.
inline void ExpectFault(const FaultCase& c) {
    SCOPED_TRACE(c.what);
    Compiled result = CompileBasic(c.source);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(static_cast<int>(result.fault.error), static_cast<int>(c.error)) << result.diagnostics;
    EXPECT_EQ(result.fault.line, c.line);
    if (c.column >= 0) {
        EXPECT_EQ(result.fault.column, c.column);
    }
    if (c.subject != nullptr) {
        EXPECT_EQ(result.fault.subject, c.subject);
    }
}

// Every program builds: words that were names before a statement took them are names still.
inline void ExpectEachBuilds(std::initializer_list<const char*> sources) {
    for (const char* source : sources) {
        Compiled result = CompileBasic(source);
        EXPECT_EQ(result.result, 1) << source << result.diagnostics;
    }
}
