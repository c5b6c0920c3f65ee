// The program's data module and lookup module as the windows that read them are handed them.
#pragma once

class TData;
class TSQLData;

// Both are made once at start-up and outlive every window; a test makes its own pair.
struct TProgramModules {
    TData& data;
    TSQLData& lookup;
};
