#pragma once

// One row of a delimited table as spreadsheets and logging programs save it:
// fields between separators, a field perhaps in double quotes.

#include <string>
#include <string_view>
#include <vector>

// The fields of `row` between each `separator`, into `fields` (cleared
// first), each without the blanks and tabs around it. A field that starts
// with '"' is quoted: it runs to the next '"' not doubled, "" inside it
// standing for one '"', so that it may hold the separator; what follows its
// closing quote up to the separator is kept behind it, and a quote the row
// never closes runs to the row's end. A '"' inside an unquoted field is a
// byte like any other. The views are into `held`, which this fills; they
// stay valid until it is used again.
void split_delimited(std::string_view row, char separator, std::string& held,
                     std::vector<std::string_view>& fields);
