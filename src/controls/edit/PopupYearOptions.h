// TwwPopupYearOptions: which years the calendar's year menu offers, in how many columns, and whether it offers to
// type a year.
#pragma once

struct TwwPopupYearOptions {
    int YearsPerColumn = 10;
    int NumberColumns = 2;
    int StartYear = 1990;
    // The menu starts with an item that asks for any year within the bounds.
    bool ShowEditYear = false;
};
