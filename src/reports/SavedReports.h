// Saving a report setup under a name in the Reports table, and managing the saved reports.
#pragma once

#include <functional>

class TADOQuery;
class TData;
class TReportSetup;

namespace reports {

// The chooser's save of its current setup. Without administrator rights nothing happens. Otherwise the save
// dialog works on a copy of the setup; on OK the setup takes the dialog's, `accepted` runs (the chooser sets
// its controls from it), and the setup's text is written under the chosen name through the Reports query
// ("select * from Reports"), replacing a report of that name in any case after asking. Answers whether a row
// was written.
bool SaveCurrentReport(TData& data, TReportSetup& setup, TADOQuery& reportsQuery,
                       const std::function<void()>& accepted = {});

// The chooser's "Manage Reports": the dialog, shown only with administrator rights. Answers whether it was shown.
bool ManageReports(TData& data);

// Renames and re-dates the query's current saved report through the save dialog. Giving it the name of another
// report replaces that one after asking; both rows change together or not at all.
void EditSavedReport(TData& data, TADOQuery& reportsQuery);

}  // namespace reports
