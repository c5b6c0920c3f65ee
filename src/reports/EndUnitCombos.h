// The lists of the report window's end kind and unit combo boxes.
#pragma once

#include <QString>

class TwwDBComboBox;

void FillEndKindCombo(TwwDBComboBox& combo);
void FillEndTimeUnitCombo(TwwDBComboBox& combo);
// Set 0 "days", "weeks", "months"; 1 "weeks", "months"; 2 "months".
void FillEndUnitCombo(TwwDBComboBox& combo, int set);
// Selects the item equal to the text without regard to case, else the first item.
void SelectItemOrFirst(TwwDBComboBox& combo, const QString& text);
// The set of a report kind's name; any other name leaves the combo as it is.
void FillEndUnitComboForReport(TwwDBComboBox& combo, const QString& kindName);
