// Filling the end kind and unit lists.
#include "reports/EndUnitCombos.h"

#include "controls/edit/WwDBComboBox.h"

#include <QStringList>

namespace {

void FillComboItems(TwwDBComboBox& combo, const QStringList& items) {
    // Clearing first makes each fill replace the list rather than add to it.
    combo.Items().Clear();
    for (const QString& item : items) combo.Items().Add(item);
}

}  // namespace

void FillEndKindCombo(TwwDBComboBox& combo) { FillComboItems(combo, {"to", "for"}); }

void FillEndTimeUnitCombo(TwwDBComboBox& combo) { FillComboItems(combo, {"mins", "hours"}); }

void FillEndUnitCombo(TwwDBComboBox& combo, int set) {
    const QStringList units{"days", "weeks", "months"};
    // The set is bounded to 0..2 and mid drops that many leading units. Set 1 gives "weeks",
    // "months"; -1 acts as 0 and 5 as 2.
    FillComboItems(combo, units.mid(qBound(0, set, 2)));
}

void FillEndUnitComboForReport(TwwDBComboBox& combo, const QString& kindName) {
    static const QStringList dayKinds{"day view",    "group day view", "daily list", "duration list",
                                      "utilization", "reminder list",  "client use"};
    // Lowered so the kind name matches in any case. A week or month view takes sets 1 or 2, and
    // every kind in dayKinds takes set 0.
    const QString kind = kindName.toLower();
    if (kind == QLatin1String("week view")) FillEndUnitCombo(combo, 1);
    else if (kind == QLatin1String("month view")) FillEndUnitCombo(combo, 2);
    else if (dayKinds.contains(kind)) FillEndUnitCombo(combo, 0);
}

void SelectItemOrFirst(TwwDBComboBox& combo, const QString& text) {
    const int index = combo.Items().IndexOf(text);
    // Text not found falls back to item 0. With no items at all the index stays -1.
    combo.SetItemIndex(index < 0 && combo.Items().Count() > 0 ? 0 : index);
}
