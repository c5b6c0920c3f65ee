// The picker's keyboard engine, key by key: format, start value and keys give the text, value and part.
#include "controls/edit/DateTimeEditor.h"

#include "TypedDateCases.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using controls::DateTimeEditor;
using controls::PickerBaseKind;

// Friday 20 February 2026, half past ten in the morning.
const TDateTime kNow = EncodeDateTime(2026, 2, 20, 10, 30, 0, 0);

// At builds a TDateTime with seconds and milliseconds at zero, and hour and minute default to
// midnight, so At(2026, 3, 10) is the very start of 10 March.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return EncodeDateTime(y, mo, d, h, mi, 0, 0); }

// Picker options a case may override; a case that names none gets a date-and-time picker with a
// one-minute step, no rounding, and both bounds at 0.
struct Setup {
    PickerBaseKind kind = PickerBaseKind::DateTime;
    int interval = 1;
    bool round = false;
    TDateTime minDate = 0;
    TDateTime maxDate = 0;
};

// One row of the key table: the format, the start value and the part selected first (0 selects the
// whole text), the key names, then the expected text, value and current part after the keys.
struct KeyCase {
    const char* name;
    const char* format;
    TDateTime start;  // 0: an empty picker
    int part;
    const char* keys;  // Up Down Left Right Home End Bs Del Space, digits, letters; Leave takes a pending entry
    const char* text;
    TDateTime value;
    int endPart;
    Setup setup = {};
    // How many times the editor's beep callback is expected to run; each refused key counts one,
    // as in Day31AfterTheMonthIsRefused, where "31" after February beeps once.
    int beeps = 0;
};

// Turns a key name from a case into a virtual key code: named keys come from the table, and any
// other name becomes its first character upper-cased, so "7" gives '7' and "P" gives 'P', the
// codes Windows uses for digits and letters.
Word KeyOf(const QString& name) {
    static const std::map<QString, Word> named{
        {"Up", VK_UP},           {"Down", VK_DOWN},   {"Left", VK_LEFT},   {"Right", VK_RIGHT}, {"Home", VK_HOME},
        {"End", VK_END},         {"Bs", VK_BACK},     {"Del", VK_DELETE},  {"Space", VK_SPACE}, {"Plus", VK_OEM_PLUS},
        {"Minus", VK_OEM_MINUS}, {"Slash", VK_OEM_2}, {"Num7", VK_NUMPAD7}};
    // The table is searched first so that names such as "Up" or "Del" are not taken as the letters
    // U or D.
    if (const auto it = named.find(name); it != named.end()) return it->second;
    // Only the first character counts, which is why single digits and letters are written as
    // one-character names; split() skips empty pieces, so name is never empty here.
    return Word(name[0].toUpper().unicode());
}

// Worked minute steps from 10:52 with interval 15: Up without rounding gives 67, which wraps
// inside the hour to 10:07; Up with rounding goes to the next multiple, 60, which wraps to 10:00;
// Down with rounding gives 45, then 30; Down without rounding gives 37. Years left after two
// digits are windowed: 20 and 49 give 2020 and 2049, and 50 gives 1950. Year Up from 29 February
// 2024 clamps to 28 February 2025.
const KeyCase kCases[] = {
    // Hours wrap without carrying into the date; AM/PM steps twelve hours.
    {"HourUpFrom1130PmWrapsToTheSameDay", "h:mm am/pm", At(2026, 3, 10, 23, 30), 1, "Up", "12:30 am",
     At(2026, 3, 10, 0, 30), 1},
    {"HourDownFromMidnightWraps", "h:mm am/pm", At(2026, 3, 10, 0, 30), 1, "Down", "11:30 pm", At(2026, 3, 10, 23, 30),
     1},
    {"AmPmUpFrom9Am", "h:mm am/pm", At(2026, 3, 10, 9), 3, "Up", "9:00 pm", At(2026, 3, 10, 21), 3},
    {"AmPmLetterP", "h:mm am/pm", At(2026, 3, 10, 9), 3, "P", "9:00 pm", At(2026, 3, 10, 21), 3},
    {"AmPmLetterAInTheMorningStays", "h:mm am/pm", At(2026, 3, 10, 9), 3, "A", "9:00 am", At(2026, 3, 10, 9), 3},
    // The minute step.
    {"Interval15UpFrom52",
     "h:nn",
     At(2026, 3, 10, 10, 52),
     2,
     "Up",
     "10:07",
     At(2026, 3, 10, 10, 7),
     2,
     {.interval = 15}},
    {"Interval15RoundUpFrom52",
     "h:nn",
     At(2026, 3, 10, 10, 52),
     2,
     "Up",
     "10:00",
     At(2026, 3, 10, 10, 0),
     2,
     {.interval = 15, .round = true}},
    {"Interval15RoundDownFrom52",
     "h:nn",
     At(2026, 3, 10, 10, 52),
     2,
     "Down",
     "10:45",
     At(2026, 3, 10, 10, 45),
     2,
     {.interval = 15, .round = true}},
    {"Interval15RoundDownTwiceFrom52",
     "h:nn",
     At(2026, 3, 10, 10, 52),
     2,
     "Down Down",
     "10:30",
     At(2026, 3, 10, 10, 30),
     2,
     {.interval = 15, .round = true}},
    {"Interval15DownFrom52",
     "h:nn",
     At(2026, 3, 10, 10, 52),
     2,
     "Down",
     "10:37",
     At(2026, 3, 10, 10, 37),
     2,
     {.interval = 15}},
    {"PlusAndMinusStepToo", "h:nn", At(2026, 3, 10, 10, 52), 2, "Plus Plus Minus", "10:53", At(2026, 3, 10, 10, 53), 2},
    // Days roll within their month; the bounds hold.
    {"DayUpOn31JanuaryRolls", "mmm d yyyy", At(2026, 1, 31, 8), 2, "Up", "Jan 1 2026", At(2026, 1, 1, 8), 2},
    {"DayDownOn1MarchRolls", "mmm d yyyy", At(2026, 3, 1), 2, "Down", "Mar 31 2026", At(2026, 3, 31), 2},
    {"DayUpAtTheMaximumStays",
     "mmm d yyyy",
     At(2026, 1, 31),
     2,
     "Up",
     "Jan 31 2026",
     At(2026, 1, 31),
     2,
     {.maxDate = At(2026, 1, 31)}},
    {"DayDownOnTheMinimumFirstRolls",
     "mmm d yyyy",
     At(2026, 3, 1),
     2,
     "Down",
     "Mar 31 2026",
     At(2026, 3, 31),
     2,
     {.minDate = At(2026, 3, 1)}},
    {"DayDownOnALaterMinimumStays",
     "mmm d yyyy",
     At(2026, 3, 5),
     2,
     "Down",
     "Mar 5 2026",
     At(2026, 3, 5),
     2,
     {.minDate = At(2026, 3, 5)}},
    {"MonthUpFrom31JanuaryTakesTheMonthsLastDay", "mmm d yyyy", At(2026, 1, 31), 1, "Up", "Feb 28 2026",
     At(2026, 2, 28), 1},
    {"MonthUpInDecemberRollsInTheYear", "mmm d yyyy", At(2026, 12, 5), 1, "Up", "Jan 5 2026", At(2026, 1, 5), 1},
    {"YearUpFrom29February", "mmm d yyyy", At(2024, 2, 29), 3, "Up", "Feb 28 2025", At(2025, 2, 28), 3},
    {"WeekdayUpOnSaturdayWrapsToSunday", "ddd mmm d", At(2026, 2, 21), 1, "Up", "Sun Feb 15", At(2026, 2, 15), 1},
    {"HomeAndEndOfTheDay", "mmm d yyyy", At(2026, 3, 10), 2, "End", "Mar 31 2026", At(2026, 3, 31), 2},
    {"HomeOfTheDayInTheMinimumsMonth",
     "mmm d yyyy",
     At(2026, 3, 10),
     2,
     "Home",
     "Mar 5 2026",
     At(2026, 3, 5),
     2,
     {.minDate = At(2026, 3, 5)}},
    {"EndOfTheYearBeforeTheMaximumsDay",
     "mmm d yyyy",
     At(2026, 6, 20),
     3,
     "End",
     "Jun 20 2029",
     At(2029, 6, 20),
     3,
     {.maxDate = At(2030, 6, 10)}},
    // Typed digits.
    {"Year2007TypedDigitByDigit", "mmm d yyyy", At(2026, 2, 20, 9), 3, "2 0 0 7", "Feb 20 2007", At(2007, 2, 20, 9), 3},
    {"YearAfterOneDigit", "mmm d yyyy", At(2026, 2, 20), 3, "2", "Feb 20 2", At(2026, 2, 20), 3},
    {"YearAfterThreeDigits", "mmm d yyyy", At(2026, 2, 20), 3, "2 0 0", "Feb 20 200", At(2026, 2, 20), 3},
    {"YearLeftAfter20IsWindowed", "mmm d yyyy", At(2026, 2, 20), 3, "2 0 Leave", "Feb 20 2020", At(2020, 2, 20), 3},
    {"YearLeftAfter49IsWindowed", "mmm d yyyy", At(2026, 2, 20), 3, "4 9 Leave", "Feb 20 2049", At(2049, 2, 20), 3},
    {"YearLeftAfter50IsWindowed", "mmm d yyyy", At(2026, 2, 20), 3, "5 0 Leave", "Feb 20 1950", At(1950, 2, 20), 3},
    {"DayFourIsCompleteAtOnce", "dd/mm/yyyy", At(2026, 2, 10), 1, "4", "04/02/2026", At(2026, 2, 4), 2},
    {"DayOneWaitsForASecondDigit", "dd/mm/yyyy", At(2026, 2, 10), 1, "1", "1/02/2026", At(2026, 2, 10), 1},
    {"DayOneThenLeaving", "dd/mm/yyyy", At(2026, 2, 10), 1, "1 Right", "01/02/2026", At(2026, 2, 1), 2},
    {"Day31BeforeTheMonthMovesToJanuary", "dd/mm/yyyy", At(2026, 2, 10), 1, "3 1", "31/01/2026", At(2026, 1, 31), 2},
    {"Day31AfterTheMonthIsRefused", "mm/dd/yyyy", At(2026, 2, 10), 2, "3 1", "02/3/2026", At(2026, 2, 10), 2, {}, 1},
    {"Day29BeforeTheYearMovesToALeapYear", "mmm d yyyy", At(2026, 2, 10), 2, "2 9", "Feb 29 2028", At(2028, 2, 29), 3},
    {"TheSeparatorKeyEndsAnEntry", "m/d/yyyy", At(2026, 2, 10), 1, "1 Slash", "1/10/2026", At(2026, 1, 10), 2},
    {"NumpadDigits", "h:nn", At(2026, 2, 10, 10), 1, "Num7", "7:00", At(2026, 2, 10, 7), 2},
    {"TwelveTypedInTheMorningIsMidnight", "h:mm am/pm", At(2026, 2, 10, 9, 15), 1, "1 2", "12:15 am",
     At(2026, 2, 10, 0, 15), 2},
    {"ElevenTypedInTheAfternoonStaysAfternoon", "h:mm am/pm", At(2026, 2, 10, 14, 15), 1, "1 1", "11:15 pm",
     At(2026, 2, 10, 23, 15), 2},
    // A time picker takes a pending hour at once.
    {"HourTwentyFiveIsRefused", "hh:nn", At(2026, 2, 10, 14, 15), 1, "2 5", "2:15", At(2026, 2, 10, 2, 15), 1, {}, 1},
    // Month names by their first letter.
    {"MonthLetterNeedingTheDay", "mmm d yyyy", At(2026, 1, 31), 1, "J", "Jul 31 2026", At(2026, 7, 31), 1},
    {"MonthLetterWithoutTheDay", "mmm d yyyy", At(2026, 1, 31), 1, "F", "Feb 28 2026", At(2026, 2, 28), 1},
    {"WeekdayLetter", "ddd mmm d", At(2026, 2, 16), 1, "F", "Fri Feb 20", At(2026, 2, 20), 1},
    // Moving between parts.
    {"RightAndLeft", "mmm d yyyy", At(2026, 2, 10), 1, "Right Right Right Left", "Feb 10 2026", At(2026, 2, 10), 2},
    // Empty pickers start at the first key.
    {"EmptyMonthYearPickerStartsOnTheFirst",
     "mmm yyy",
     0,
     1,
     "Right",
     "Feb 2026",
     At(2026, 2, 1),
     2,
     {.kind = PickerBaseKind::Date}},
    {"EmptyDatePickerStartsToday",
     "mmm d yyyy",
     0,
     1,
     "Space",
     "Feb 20 2026",
     At(2026, 2, 20),
     2,
     {.kind = PickerBaseKind::Date}},
    {"EmptyDatePickerStartsAtTheMinimum",
     "mmm d yyyy",
     0,
     1,
     "Space",
     "Mar 5 2026",
     At(2026, 3, 5),
     2,
     {.kind = PickerBaseKind::Date, .minDate = At(2026, 3, 5)}},
    {"EmptyTimePickerDigitStartsAtMidnight",
     "h:mm am/pm",
     0,
     1,
     "5",
     "5:00 am",
     At(1899, 12, 30, 5),
     2,
     {.kind = PickerBaseKind::Time}},
    {"EmptyTimePickerOtherKeyStartsNow",
     "h:mm am/pm",
     0,
     1,
     "Right",
     "10:30 am",
     At(1899, 12, 30, 10, 30),
     2,
     {.kind = PickerBaseKind::Time}},
    // Deleting.
    {"BackspaceWithAllSelectedEmpties",
     "mmm d yyyy",
     At(2026, 2, 10),
     0,
     "Bs",
     "",
     0,
     1,
     {.kind = PickerBaseKind::Date}},
    {"BackspaceOnAPartMovesLeft", "mmm d yyyy", At(2026, 2, 10), 3, "Bs", "Feb 10 2026", At(2026, 2, 10), 2},
    {"DeleteInATimePartOfTheGeneralFormatDropsTheTime", "c", At(2026, 2, 10, 14, 15), 5, "Del", "2/10/2026",
     At(2026, 2, 10), 3},
};

// Each case runs against a fake clock set to kNow in the clock slot, so the empty-picker cases
// that start "today" or "now" read 20 February 2026, 10:30.
class PickerKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(kNow)};
};

// Configures an editor from the case, loads the start value, selects the starting part, feeds the
// keys in order, then checks the text, value, part and beeps.
TEST_P(PickerKeys, GiveTextValueAndPart) {
    const KeyCase& c = GetParam();
    int beeps = 0;
    // The beep callback only counts, so a refused key is visible to the test as a rise in beeps.
    DateTimeEditor editor({.beep = [&beeps] { ++beeps; }});
    editor.baseKind = c.setup.kind;
    editor.format = QString::fromLatin1(c.format);
    // Only the "c" format is treated as the general one, which the delete case relies on to drop
    // the time.
    editor.generalFormat = editor.format == u"c";
    editor.minutesInterval = c.setup.interval;
    editor.roundMinutes = c.setup.round;
    editor.minDate = c.setup.minDate;
    editor.maxDate = c.setup.maxDate;
    // A start of 0 loads an empty picker; any other start is loaded and then marked non-empty
    // explicitly.
    editor.Load(c.start, c.start == 0);
    if (c.start != 0) editor.SetEmpty(false);
    // Part 0 selects the whole text, as BackspaceWithAllSelectedEmpties needs; any other part
    // becomes current and its text is selected before the first key.
    if (c.part == 0) {
        editor.SelectAll();
    } else {
        editor.SetCurrentPart(c.part);
        editor.SelectCurrentPart();
    }
    // Key names are split on single spaces, and empty pieces are skipped, so doubled spaces do no
    // harm.
    for (const QString& name : QString::fromLatin1(c.keys).split(u' ', Qt::SkipEmptyParts)) {
        // "Leave" is not a key: it calls CommitPartEdit to take a pending entry, which is how "2 0
        // Leave" reaches year 2020 while "2 0" alone still shows a pending year.
        if (name == u"Leave") {
            editor.CommitPartEdit();
            continue;
        }
        Word key = KeyOf(name);
        editor.KeyDown(key, {});
    }
    EXPECT_EQ(editor.Text(), QString::fromLatin1(c.text));
    // Values are compared within a second because TDateTime is a floating-point day count; a
    // failure prints the date that was read.
    EXPECT_NEAR(editor.Value(), c.value, OneSecond) << DateTimeToQDate(editor.Value()).toString().toStdString();
    EXPECT_EQ(editor.CurrentPart(), c.endPart);
    EXPECT_EQ(beeps, c.beeps);
}

// Each case's name becomes its test name, so the names must stay unique and made only of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(DateTimeEditor, PickerKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In "mmm d yyyy" for 20 February 2026, part 2 is "20" at offset 4 ("Feb " is four characters) and
// two characters long, selected with no caret.
TEST(DateTimeEditor, TheSelectionIsTheCurrentPartAndAPendingEntryLeavesACaret) {
    DateTimeEditor editor;
    editor.format = "mmm d yyyy";
    editor.Load(At(2026, 2, 20), false);
    editor.SetCurrentPart(2);
    editor.SelectCurrentPart();
    EXPECT_EQ(editor.SelStart(), 4);
    EXPECT_EQ(editor.SelLength(), 2);
    EXPECT_FALSE(editor.CaretVisible());
    Word key = '1';
    editor.KeyDown(key, {});
    EXPECT_TRUE(editor.Pending());
    // After '1' the day could still become 10 to 19, so the entry waits: the text reads "Feb 1
    // 2026", and the caret sits at 5, just past the '1', with nothing selected.
    EXPECT_EQ(editor.SelStart(), 5);
    EXPECT_EQ(editor.SelLength(), 0);
    EXPECT_TRUE(editor.CaretVisible());
    // Preview gives the date the pending entry would make without taking it, which is why Pending
    // is still checked after Date().
    EXPECT_EQ(editor.Preview(), At(2026, 2, 1));
    // Reading the date takes the entry.
    EXPECT_EQ(editor.Date(), At(2026, 2, 1));
    EXPECT_FALSE(editor.Pending());
    EXPECT_EQ(editor.Text(), "Feb 1 2026");
}

// "Feb 20 2026 9:05 pm" has six parts: month, day, year, hour, minute and am/pm. The minute, part
// 5, starts at 14, after the twelve characters of "Feb 20 2026 " and the two of "9:", and it
// reports the token "nn" even though the format wrote "mm".
TEST(DateTimeEditor, PartsFollowTheFormatAndTheKind) {
    DateTimeEditor editor;
    editor.format = "mmm d yyyy h:mm am/pm";
    editor.Load(At(2026, 2, 20, 21, 5), false);
    EXPECT_EQ(editor.Text(), "Feb 20 2026 9:05 pm");
    EXPECT_EQ(editor.CountParts(), 6);
    const auto part = editor.FindPart(5);
    EXPECT_EQ(part.start, 14);
    EXPECT_EQ(part.token, "nn");
    EXPECT_EQ(part.length, 2);
    // Part numbers past the count give an invalid part rather than the last one.
    EXPECT_FALSE(editor.FindPart(7).IsValid());
    editor.format = "h:mm am/pm";
    EXPECT_TRUE(editor.IsTimeOnly());
    editor.format = "mmm d yyyy";
    EXPECT_TRUE(editor.ShowsDateOnly());
    // A time base kind with a date-only format leaves no parts to edit.
    editor.baseKind = PickerBaseKind::Time;
    EXPECT_EQ(editor.CountParts(), 0);
}

// The general format "c" always counts seven parts, but a midnight value shows only the three date
// parts; a value with 14:15 makes all seven visible.
TEST(DateTimeEditor, TheGeneralFormatShowsItsTimePartsOnlyWithATime) {
    DateTimeEditor editor;
    editor.format = "c";
    editor.generalFormat = true;
    editor.Load(At(2026, 2, 20), false);
    EXPECT_EQ(editor.Text(), "2/20/2026");
    EXPECT_EQ(editor.CountParts(), 7);
    EXPECT_EQ(editor.VisiblePartCount(), 3);
    EXPECT_FALSE(editor.AllPartsShown());
    editor.Load(At(2026, 2, 20, 14, 15), false);
    EXPECT_EQ(editor.VisiblePartCount(), 7);
    EXPECT_TRUE(editor.AllPartsShown());
}

// SetDate replaces only the date: 9:30 from the loaded value survives into 31 March. Setters past
// either bound raise EDateTimeError and leave the value and text as they were, and bound setters
// that would exclude the current value raise too and keep the old bound.
TEST(DateTimeEditor, SettersPastTheBoundsRaiseAndDateKeepsTheOldValue) {
    DateTimeEditor editor;
    editor.format = "mmm d yyyy";
    editor.Load(At(2026, 3, 10, 9, 30), false);
    editor.SetMaxDate(At(2026, 3, 31));
    editor.SetDate(At(2026, 3, 31));
    EXPECT_EQ(editor.Value(), At(2026, 3, 31, 9, 30));
    EXPECT_THROW(editor.SetDate(At(2026, 4, 1)), EDateTimeError);
    EXPECT_EQ(editor.Value(), At(2026, 3, 31, 9, 30));
    EXPECT_EQ(editor.Text(), "Mar 31 2026");
    editor.SetMinDate(At(2026, 3, 1));
    try {
        editor.SetDate(At(2026, 2, 27));
        ADD_FAILURE() << "no error";
    } catch (const EDateTimeError& e) {
        // The minimum's message shows the bound as a short date, 3/1/2026.
        EXPECT_EQ(e.Message(), "Date is less than minimum of 3/1/2026");
    }
    EXPECT_EQ(editor.Value(), At(2026, 3, 31, 9, 30));
    EXPECT_THROW(editor.SetMaxDate(At(2026, 2, 1)), EDateTimeError);
    EXPECT_THROW(editor.SetMinDate(At(2026, 5, 1)), EDateTimeError);
    EXPECT_EQ(editor.maxDate, At(2026, 3, 31));
    // The common setter keeps the new value on screen when it raises.
    EXPECT_THROW(editor.SetDateTime(At(2026, 4, 2)), EDateTimeError);
    EXPECT_EQ(editor.Value(), At(2026, 4, 2));
}

// An empty time picker shows nothing, while SetTime(0) is a real value: midnight, shown as "12:00
// am", and the picker is no longer empty.
TEST(DateTimeEditor, TimeZeroShowsMidnightInATimePicker) {
    DateTimeEditor editor;
    editor.baseKind = PickerBaseKind::Time;
    editor.format = "h:mm am/pm";
    editor.Load(0, true);
    EXPECT_EQ(editor.Text(), "");
    editor.SetTime(0);
    EXPECT_EQ(editor.Text(), "12:00 am");
    EXPECT_FALSE(editor.Empty());
}

// This test has no fixture, so it installs its own fake clock. Paste reads a date at the front of
// the text and ignores the words after it; it returns false when no date is found and raises past
// the maximum, and in both cases the value and text stay.
TEST(DateTimeEditor, PasteTakesTheDateBeforeOtherWords) {
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(kNow)};
    DateTimeEditor editor;
    editor.format = "mmm d yyyy";
    editor.Load(At(2026, 2, 20), false);
    EXPECT_TRUE(editor.Paste("3/15/2026 staff meeting"));
    EXPECT_EQ(editor.Value(), At(2026, 3, 15));
    EXPECT_EQ(editor.Text(), "Mar 15 2026");
    EXPECT_TRUE(editor.Modified());
    EXPECT_FALSE(editor.Paste("no date here"));
    EXPECT_EQ(editor.Value(), At(2026, 3, 15));
    editor.SetMaxDate(At(2026, 3, 31));
    EXPECT_THROW(editor.Paste("4/2/2026"), EDateTimeError);
    EXPECT_EQ(editor.Value(), At(2026, 3, 15));
    EXPECT_EQ(editor.Text(), "Mar 15 2026");
}

// Keys typed over the whole text, per locale: the value read is what was typed.
struct TypedCase {
    // Used in the test name, so it must be unique and made of letters and digits.
    const char* name;
    // Locale name applied for the case, which decides the digit order and month names the editor
    // accepts.
    const char* locale;
    const char* format;
    PickerBaseKind kind;
    // Characters typed one at a time through TypeText, UTF-8 encoded so "März" survives.
    const char* typed;
    // Date cases expect kStart's 10:30 because only date parts are typed; time cases expect the
    // time on day zero.
    TDateTime value;
};

// Start value of every typed case: a time picker gets only its time of day through Prepare, and a
// date picker keeps the 10:30 under the typed date.
const TDateTime kStart = At(2026, 2, 20, 10, 30);

// Time cases expect At(1899, 12, 30, ...), which is day zero of TDateTime plus the time, because
// Prepare loads only the time of kStart into a time picker. "5.1.27" reads as 2027 by the same
// year window the key cases show.
const TypedCase kTypedCases[] = {
    // Digits part by part in the locale's order, any separator ending a part.
    {"UsDigits", "en_US", "m/d/yyyy", PickerBaseKind::Date, "1/12/2027", At(2027, 1, 12, 10, 30)},
    {"UsDashes", "en_US", "m/d/yyyy", PickerBaseKind::Date, "12-5-2027", At(2027, 12, 5, 10, 30)},
    {"UsBlanksAfterCompleteParts", "en_US", "m/d/yyyy", PickerBaseKind::Date, "12 5 2027", At(2027, 12, 5, 10, 30)},
    {"GbDigits", "en_GB", "dd/mm/yyyy", PickerBaseKind::Date, "25/01/2027", At(2027, 1, 25, 10, 30)},
    {"DeDigits", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "12.01.2027", At(2027, 1, 12, 10, 30)},
    {"DeShortDigits", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "5.1.2027", At(2027, 1, 5, 10, 30)},
    {"DeTwoDigitYear", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "5.1.27", At(2027, 1, 5, 10, 30)},
    // Month names typed into numeric parts, and ISO dates: read as text.
    {"UsDayMonthName", "en_US", "m/d/yyyy", PickerBaseKind::Date, "12 Jan 2027", At(2027, 1, 12, 10, 30)},
    {"UsMonthNameFirst", "en_US", "m/d/yyyy", PickerBaseKind::Date, "Jan 12 2027", At(2027, 1, 12, 10, 30)},
    {"UsIso", "en_US", "m/d/yyyy", PickerBaseKind::Date, "2027-01-12", At(2027, 1, 12, 10, 30)},
    {"GbMonthName", "en_GB", "dd/mm/yyyy", PickerBaseKind::Date, "14 Dec 2026", At(2026, 12, 14, 10, 30)},
    {"DeLongMonthName", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "12. Januar 2027", At(2027, 1, 12, 10, 30)},
    {"DeUmlaut", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "3 März 2027", At(2027, 3, 3, 10, 30)},
    {"DeIso", "de_DE", "dd.mm.yyyy", PickerBaseKind::Date, "2027-01-12", At(2027, 1, 12, 10, 30)},
    // Name parts: the letters typed in a row spell the month; a digit there turns to text.
    {"MonthNameSpelled", "en_US", "mmm d yyyy", PickerBaseKind::Date, "Jan 12 2027", At(2027, 1, 12, 10, 30)},
    {"MonthNameLowerCase", "en_GB", "mmm d yyyy", PickerBaseKind::Date, "jul 4 2027", At(2027, 7, 4, 10, 30)},
    {"GermanMonthNameSpelled", "de_DE", "mmm d yyyy", PickerBaseKind::Date, "Dez 24 2026", At(2026, 12, 24, 10, 30)},
    {"DayFirstIntoAMonthName", "en_GB", "mmm d yyyy", PickerBaseKind::Date, "14 Dec 2026", At(2026, 12, 14, 10, 30)},
    {"DigitsIntoAMonthName", "de_DE", "mmm d yyyy", PickerBaseKind::Date, "24.12.2026", At(2026, 12, 24, 10, 30)},
    // Times: 24-hour times in 12-hour pickers, in every locale.
    {"Us24Hour", "en_US", "h:mm am/pm", PickerBaseKind::Time, "21:30", At(1899, 12, 30, 21, 30)},
    {"Gb24Hour", "en_GB", "h:mm am/pm", PickerBaseKind::Time, "21:30", At(1899, 12, 30, 21, 30)},
    {"De24Hour", "de_DE", "h:mm am/pm", PickerBaseKind::Time, "21:30", At(1899, 12, 30, 21, 30)},
    {"De24HourPicker", "de_DE", "hh:nn", PickerBaseKind::Time, "21:30", At(1899, 12, 30, 21, 30)},
    {"TwelveHourWithMarker", "en_US", "h:mm am/pm", PickerBaseKind::Time, "9:30 pm", At(1899, 12, 30, 21, 30)},
    {"OneDigitHourEndedBySeparator", "en_US", "h:mm am/pm", PickerBaseKind::Time, "2:05", At(1899, 12, 30, 2, 5)},
    {"HourAndMarkerOnly", "en_US", "h:mm am/pm", PickerBaseKind::Time, "9pm", At(1899, 12, 30, 21, 0)},
    {"DateAndTimeInTheGeneralFormat", "de_DE", "c", PickerBaseKind::DateTime, "12.01.2027 21:30",
     At(2027, 1, 12, 21, 30)},
};

// Maps a typed character to the key code a keyboard would send: digits and ASCII letters give
// their upper-cased code, listed punctuation gives its OEM code, and anything else, such as 'ä',
// gives 0.
Word TypedKey(QChar c) {
    // Non-ASCII letters pass isLetter() but are kept out by the < 128 test, so they arrive only as
    // characters.
    if (c.isDigit() || (c.unicode() < 128 && c.isLetter())) return Word(c.toUpper().unicode());
    switch (c.unicode()) {
        case u' ': return VK_SPACE;
        case u'.': return VK_OEM_PERIOD;
        case u'/': return VK_OEM_2;
        case u'-': return VK_OEM_MINUS;
        case u':': return VK_OEM_1;
        case u',': return VK_OEM_COMMA;
        default: return 0;  // no key code: the character alone
    }
}

// Each character as the picker hands it on: its key (when it has a code), then the character.
void TypeText(DateTimeEditor& editor, const QString& text) {
    for (QChar c : text) {
        const bool hasCode = TypedKey(c) != 0;
        Word key = TypedKey(c);
        // KeyDown comes before KeyPress, as in a real key event; KeyPress is told whether a
        // KeyDown for the same character came first.
        if (hasCode) editor.KeyDown(key, {});
        editor.KeyPress(c, hasCode);
    }
}

// Sets up a picker for typing: kind, format and the general flag, then the start value (only its
// time of day for a time picker), marked non-empty and fully selected so the first character
// replaces the whole text. Returns the editor so a call can feed straight into TypeText.
DateTimeEditor& Prepare(DateTimeEditor& editor, const char* format, PickerBaseKind kind, TDateTime start) {
    editor.baseKind = kind;
    editor.format = QString::fromLatin1(format);
    editor.generalFormat = editor.format == u"c";
    editor.Load(kind == PickerBaseKind::Time ? TimeOf(start) : start, false);
    editor.SetEmpty(false);
    editor.SelectAll();
    return editor;
}

class TypedKeys : public ::testing::TestWithParam<TypedCase> {
protected:
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(kNow)};
};

// Each case types over the whole text under its locale, then leaves the picker and checks that the
// value read is the typed one and that free-text mode has ended.
TEST_P(TypedKeys, ReadWhatWasTyped) {
    const TypedCase& c = GetParam();
    testing_env::ScopedLocale locale(c.locale);
    DateTimeEditor editor;
    TypeText(Prepare(editor, c.format, c.kind, kStart), QString::fromUtf8(c.typed));
    // Leaving the picker.
    editor.FinishFreeText();
    editor.CommitPartEdit();
    EXPECT_NEAR(editor.Value(), c.value, OneSecond) << editor.Text().toStdString();
    EXPECT_FALSE(editor.InFreeText());
    EXPECT_TRUE(editor.Modified());
}

INSTANTIATE_TEST_SUITE_P(DateTimeEditor, TypedKeys, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed text that cannot be read stays on screen until it is cancelled, and a readable date
// outside the bounds is refused too; in every case the value kept is kStart.
TEST(DateTimeEditor, TextThatIsNoDateIsRefusedAndTheValueStays) {
    testing_env::ScopedLocale locale("en_GB");
    DateTimeEditor editor;
    TypeText(Prepare(editor, "dd/mm/yyyy", PickerBaseKind::Date, kStart), "12 Foo");
    EXPECT_TRUE(editor.InFreeText());
    EXPECT_EQ(editor.Text(), "12 Foo");
    // While the text is typed the value is the one before it.
    EXPECT_EQ(editor.ShownDate(), At(2026, 2, 20));
    try {
        editor.FinishFreeText();
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12 Foo' is not a valid date");
    }
    // A failed read leaves the text in free-text mode, so it can still be mended or cancelled.
    EXPECT_TRUE(editor.InFreeText());
    // Cancelling restores both the value and its text in the picker's format, "20/02/2026".
    editor.CancelFreeText();
    EXPECT_EQ(editor.Value(), kStart);
    EXPECT_EQ(editor.Text(), "20/02/2026");
    // A typed date beyond the maximum is refused with the bound.
    editor.SetMaxDate(At(2026, 12, 31));
    // The restored text is selected again so the next typing replaces all of it.
    editor.SelectAll();
    TypeText(editor, "5 Jan 2027");
    EXPECT_THROW(editor.FinishFreeText(), EDateTimeError);
    EXPECT_EQ(editor.Value(), kStart);
}

// Trace: "12 Jnn" leaves the caret at the end; Left puts it between the two n's, Backspace removes
// the first n, and 'a' fills that place, giving "12 Jan". End and " 2027" complete "12 Jan 2027".
// Reading it gives 12 January 2027, keeps 10:30, and shows it in the format as "1/12/2027".
TEST(DateTimeEditor, TypedTextCanBeMendedBeforeItIsRead) {
    DateTimeEditor editor;
    TypeText(Prepare(editor, "m/d/yyyy", PickerBaseKind::Date, kStart), "12 Jnn");
    for (Word key : {Word(VK_LEFT), Word(VK_BACK)}) editor.KeyDown(key, {});
    editor.KeyPress(u'a');
    Word end = VK_END;
    editor.KeyDown(end, {});
    TypeText(editor, " 2027");
    EXPECT_EQ(editor.Text(), "12 Jan 2027");
    editor.FinishFreeText();
    EXPECT_EQ(editor.Value(), At(2027, 1, 12, 10, 30));
    EXPECT_EQ(editor.Text(), "1/12/2027");
}

// A digit typed into the clicked day part followed by a letter turns the entry into free text,
// "5J", which is refused with EConvertError. After cancelling, Minus with the whole text selected
// steps the first part, the month, from 2 down to 1.
TEST(DateTimeEditor, KeysTypedPastTheClickedPartAreReadAsAWholeOrRefused) {
    // A letter after the day typed into the clicked day part makes no date: refused, the value kept.
    DateTimeEditor editor;
    Prepare(editor, "m/d/yyyy", PickerBaseKind::Date, kStart);
    editor.SetCurrentPart(2);
    editor.SelectCurrentPart();
    TypeText(editor, "5J");
    EXPECT_TRUE(editor.InFreeText());
    EXPECT_EQ(editor.Text(), "5J");
    EXPECT_EQ(editor.ShownDate(), At(2026, 2, 20));
    EXPECT_THROW(editor.FinishFreeText(), EConvertError);
    editor.CancelFreeText();
    EXPECT_EQ(editor.Value(), kStart);
    // A minus before any digit still steps down.
    editor.SelectAll();
    Word minus = VK_OEM_MINUS;
    editor.KeyDown(minus, {});
    EXPECT_EQ(editor.Text(), "1/20/2026");
}

// Leaving the picker: text typed as a whole is read, or refused with the message the user is shown.
QString LeaveWithMessage(DateTimeEditor& editor) {
    // Empty when the text was read or nothing was typed as a whole; otherwise the message of the
    // exception raised.
    QString message;
    try {
        editor.FinishFreeText();
    } catch (const Exception& e) {
        message = e.Message();
        // After a refusal the typed text is cancelled so the picker goes back to its value before
        // the pending part entry is taken.
        editor.CancelFreeText();
    }
    // CommitPartEdit runs on both paths, as leaving the picker would.
    editor.CommitPartEdit();
    return message;
}

using controls_test::OverPartsCase;

class TypedOverParts : public ::testing::TestWithParam<OverPartsCase> {
protected:
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(kNow)};
};

// Each case is typed over the whole text (part 0) and then over each of parts 1 to 3. An expected
// date of 0 means refusal: the "is not a valid date" message and the start value kept. Any other
// date must be read with no message, keeping kStart's time.
TEST_P(TypedOverParts, ReadAsTheWholeDateOrRefused) {
    const OverPartsCase& c = GetParam();
    testing_env::ScopedLocale locale(c.locale);
    // "short" stands for the locale's short date format in lower case, so this line must come
    // after the ScopedLocale above.
    const QString format = QString::fromLatin1(c.format) == u"short" ? FormatSettings.ShortDateFormat.toLower()
                                                                     : QString::fromLatin1(c.format);
    // Part 0: the whole text selected.
    for (int part = 0; part <= 3; ++part) {
        SCOPED_TRACE(part);
        DateTimeEditor editor;
        // The format goes back through Latin-1 bytes because Prepare takes a C string and converts
        // it with fromLatin1.
        Prepare(editor, format.toLatin1().constData(), PickerBaseKind::Date, kStart);
        if (part > 0) {
            editor.SetCurrentPart(part);
            editor.SelectCurrentPart();
        }
        // Part 0 has no kind to check; over a year part, a case's onYearPart value, when it is not
        // 0, replaces its usual date.
        const bool yearPart = part > 0 && editor.FindPart(part).Kind() == controls::PickerPartKind::Year;
        const TDateTime expected = yearPart && c.onYearPart != 0 ? c.onYearPart : c.date;
        TypeText(editor, QString::fromUtf8(c.typed));
        const QString message = LeaveWithMessage(editor);
        if (expected == 0) {
            EXPECT_EQ(message, QStringLiteral("'%1' is not a valid date").arg(QString::fromUtf8(c.typed)));
            EXPECT_EQ(editor.Value(), kStart);
        } else {
            EXPECT_EQ(message, "");
            // The time of day the date picker does not show stays.
            EXPECT_NEAR(editor.Value(), expected + TimeOf(kStart), OneSecond)
                << DateTimeToQDate(editor.Value()).toString().toStdString() << " " << editor.Text().toStdString();
        }
    }
}

// Cases and their names come from OverPartsCases and OverPartsCaseName.
INSTANTIATE_TEST_SUITE_P(DateTimeEditor, TypedOverParts, ::testing::ValuesIn(controls_test::OverPartsCases()),
                         controls_test::OverPartsCaseName);

// Whole times typed after a click selected one part of a time picker, in each locale, on both clocks.
TEST(DateTimeEditor, AWholeTimeTypedOverOnePartIsReadWhole) {
    const struct {
        const char* typed;
        int hour, minute;  // -1: refused
    } times[] = {{"21:30", 21, 30}, {"9:30 pm", 21, 30}, {"9pm", 21, 0}, {"7:05", 7, 5}, {"21:3x", -1, 0}};
    for (const char* localeName : {"en_US", "en_GB", "de_DE"}) {
        const testing_env::ScopedLocale locale(localeName);
        for (const char* format : {"h:mm am/pm", "hh:nn"})
            for (const auto& t : times)
                for (int part = 1; part <= 3; ++part) {
                    SCOPED_TRACE(std::string(localeName) + " " + format + " " + t.typed + " " + std::to_string(part));
                    DateTimeEditor editor;
                    Prepare(editor, format, PickerBaseKind::Time, kStart);
                    // A format with fewer parts than the loop's three skips the parts it lacks.
                    if (part > editor.CountParts()) continue;
                    editor.SetCurrentPart(part);
                    editor.SelectCurrentPart();
                    TypeText(editor, QString::fromLatin1(t.typed));
                    const QString message = LeaveWithMessage(editor);
                    if (t.hour < 0) {
                        // Refused times give the time wording of the message, and the value stays
                        // at kStart's time, 10:30.
                        EXPECT_EQ(message, QStringLiteral("'%1' is not a valid time").arg(t.typed));
                        EXPECT_NEAR(editor.Value(), TimeOf(kStart), OneSecond);
                    } else {
                        EXPECT_EQ(message, "");
                        // Accepted times are compared on day zero because Prepare loaded only the
                        // time into the picker.
                        EXPECT_NEAR(editor.Value(), EncodeTime(t.hour, t.minute, 0, 0), OneSecond)
                            << editor.Text().toStdString();
                    }
                }
    }
}

// Typing '2' in the day could still make 20 to 29, so the entry waits: ShownDate already reads 2
// February while it is pending. '5' then completes 25, taken at once with kStart's 10:30 kept.
TEST(DateTimeEditor, APendingPartIsShownWithoutTakingIt) {
    DateTimeEditor editor;
    Prepare(editor, "mmm d yyyy", PickerBaseKind::Date, kStart);
    editor.SetCurrentPart(2);
    editor.SelectCurrentPart();
    TypeText(editor, "2");
    EXPECT_EQ(editor.ShownDate(), At(2026, 2, 2));
    EXPECT_TRUE(editor.Pending());
    TypeText(editor, "5");
    EXPECT_EQ(editor.Value(), At(2026, 2, 25, 10, 30));
}

}  // namespace
