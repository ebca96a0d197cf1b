#pragma once

// The first CR or LF at or after `at`, or `stop`.
const char* find_cr_or_lf(const char* at, const char* stop);
