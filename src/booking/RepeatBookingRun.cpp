// The repeat window's OK: the series staged slot by slot, listed, and then committed or rolled back whole.
#include "booking/GroupBooking.h"
#include "booking/RepeatBooking.h"

#include "booking/CommitRetry.h"
#include "booking/DatabaseBusy.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/Bookings.h"
#include "data/bookings/Trans.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"

#include <algorithm>
#include <vector>

namespace {

// Where and when one booking of a run is, as its result row shows it.
struct Shown {
    QString resourceName;
    TDateTime date = 0;
    TDateTime startTime = 0;
    TDateTime endTime = 0;
};

using data::BookingStatus;
constexpr int kReasonNoRight = 11;

void Information(const char* text) { MessageDlg(QLatin1String(text), mtInformation, {mbOK}, 0); }

}  // namespace

void TRepeatBookingForm::OkButtonClick() {
    try {
        RunSeries();
    } catch (const std::exception& e) {
        // The run has ended whole by now, its panel closed: the window stays for another try.
        if (!booking::TellIfDatabaseBusy(e)) throw;
    }
}

void TRepeatBookingForm::RunSeries() {
    if (SameDay && ParseTimeList(StartTimes, EndTimes) == 0) return Information("No times were specified.");
    if (ResourceListBox->Items().Count() == 0) return Information("No resources were specified.");
    if (BuildPatternDates(Dates) == 0) return Information("No dates were specified.");

    auto results = std::make_unique<TGroupBookingForm>(this, data_, sqlData_);
    {
        booking::BusyPanel panel(*this, QStringLiteral("Creating repeat bookings..."));
        TResourceList resources;
        for (int i = 0; i < ResourceListBox->Items().Count(); ++i) {
            const int index = AllResources.IndexOfName(ResourceListBox->Items()[i]);
            if (index >= 0) resources.AddItem(*AllResources.GetItem(index));
        }
        try {
            CreateRepeatBookings(*results, Dates, Duration, StartTimes, SameDay ? &EndTimes : nullptr, resources);
        } catch (...) {
            // Nothing of the run is left staged, and the booking goes back. The first error is the one to tell.
            try {
                if (data_.BookingsTrans.Active) data_.Engine().RollbackStaged();
                StoreBackPattern(false);
            } catch (...) {
            }
            throw;
        }
    }
    results->ReadOnly = false;
    results->Mode = gbmRepeatResults;
    const int answer = results->ShowModal();
    results.reset();

    if (answer == mrOk) {
        const data::StagedRows staged = data_.Engine().StagedRowsOfSets();
        data::StagedCommit commit;
        try {
            commit = booking::CommitStagedSets(data_, [this] { AssignOriginalToGroup(); });
        } catch (...) {
            // The series is not written, and its staged rows, which others would meet as conflicts, go too.
            try {
                DiscardRun(staged);
            } catch (...) {
            }
            throw;
        }
        data_.Engine().ReadTablesAgain();
        if (commit.Result != data::SaveResult::Saved) MessageDlg(commit.CommitError, mtError, {mbOK}, 0);
        if (commit.Result == data::SaveResult::Refused) {
            // Nothing of the series was stored; the window stays for another try.
            StoreBackPattern(false);
            return;
        }
        BookingsCreated = true;
        if (patternWasEditing_ && created_) pattern_->GroupBookingId = groupId_;
        StoreBackPattern(true);
        SetModalResult(mrOk);
        return;
    }
    DiscardRun(data_.Engine().StagedRowsOfSets());
}

void TRepeatBookingForm::DiscardRun(const data::StagedRows& staged) {
    // Taking the rows out may wait for another user's write to end.
    const rtl::HourGlass hourGlass;
    // The booking goes back to the booking window even when the staged rows cannot be taken out now.
    try {
        data_.Engine().RemoveStagedRows(staged);
    } catch (...) {
        StoreBackPattern(false);
        throw;
    }
    StoreBackPattern(false);
}

void TRepeatBookingForm::StoreBackPattern(bool kept) {
    // Done after the change sets have ended, whose requeries would otherwise post or drop the stored row.
    if (!pattern_) return;
    if (patternWasInserting_ && kept && created_) {
        // The series' first booking took the new booking's place.
        entry_.Requery();
        entry_.Locate(QStringLiteral("BookingId"), OriginalBookingId);
    } else if (patternWasInserting_ || patternWasEditing_) {
        if (patternWasInserting_) OriginalBookingId = -1;
        // A booking deleted meanwhile is not put back: the booking window finds it gone and closes.
        data_.StoreBookingEntry(*pattern_, patternWasInserting_ ? data::BookingKind::New : data::BookingKind::Existing);
    } else {
        entry_.Requery();
        entry_.Locate(QStringLiteral("BookingId"), pattern_->BookingId);
    }
}

void TRepeatBookingForm::AssignOriginalToGroup() {
    // Staged with the series: the original joins its group only when the series is kept, so a cancelled or
    // empty run leaves no group of one.
    if (!assignGroup_ || !created_ || OriginalBookingId <= 0) return;
    data_.Engine().HeadOwnGroup(OriginalBookingId);
}

void TRepeatBookingForm::CreateRepeatBookings(TGroupBookingForm& results, TDvDateTimeList& dates, double duration,
                                              TDvDateTimeList& startTimes, TDvDateTimeList* endTimes,
                                              TResourceList& resources) {
    TADOTable& table = entry_;
    results.BookingList->ClearItems();
    pattern_ = data_.NewBookingRecord(table);
    pattern_->Load();
    patternWasInserting_ = table.State() == dsInsert;
    patternWasEditing_ = table.State() == dsEdit;
    assignGroup_ = false;
    if (patternWasInserting_) {
        table.Cancel();
        OriginalBookingId = -1;
        groupId_ = -1;
    } else {
        // The booking window's unsaved edits are not written by the run; they are stored back at its end.
        if (patternWasEditing_) table.Cancel();
        OriginalBookingId = pattern_->BookingId;
        groupId_ = pattern_->GroupBookingId;
        if (groupId_ == 0) {
            groupId_ = pattern_->BookingId;
            assignGroup_ = true;
        }
    }
    rtl::HourGlass hourGlass;

    data::RepeatRun run;
    run.Pattern = pattern_.get();
    run.PatternKind = patternWasInserting_ ? data::BookingKind::New : data::BookingKind::Existing;
    run.OriginalBookingId = OriginalBookingId;
    run.GroupBookingId = groupId_;
    run.MayWrite = [this](int resourceId) { return sqlData_.CanWriteResourceBookings(resourceId, false, QString()); };
    std::vector<Shown> shown;
    const int times = endTimes ? startTimes.Count() : 1;
    for (int d = 0; d < dates.Count(); ++d) {
        for (int t = 0; t < times; ++t) {
            for (int r = 0; r < resources.GetCount(); ++r) {
                const TResourceItem& resource = *resources.GetItem(r);
                Shown row;
                row.resourceName = resource.ResourceName;
                row.date = DateOf(dates.GetItem(d));
                row.startTime = TimeOf(startTimes.GetItem(endTimes ? t : 0));
                row.endTime = endTimes ? TimeOf(endTimes->GetItem(t)) : 0;
                data::RepeatSlot slot;
                slot.ResourceId = resource.ResourceId;
                slot.Start = row.date + row.startTime;
                slot.End = endTimes ? row.date + row.endTime : slot.Start + duration;
                run.Slots.push_back(slot);
                shown.push_back(row);
            }
        }
    }
    data_.Engine().StageRepeatRun(run);
    OriginalBookingId = run.OriginalBookingId;
    groupId_ = run.GroupBookingId;

    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& row = shown[i];
        const data::RepeatSlot& slot = run.Slots[i];
        const int reason = slot.Status == BookingStatus::NoRight ? kReasonNoRight
                           : slot.Refusal                        ? data::ValidationNumber(*slot.Refusal)
                                                                 : 0;
        const int status = data::StatusCode(slot.Status);
        if (endTimes)
            results.AddResultRow(row.resourceName, pattern_->Client, slot.BookingId, reason, status, row.endTime,
                                 row.startTime, row.date);
        else
            results.AddResultRowSpan(row.resourceName, pattern_->Client, slot.BookingId, reason, status, duration,
                                     row.startTime, row.date);
    }
    results.OriginalBookingId = OriginalBookingId;

    created_ = std::any_of(run.Slots.begin(), run.Slots.end(),
                           [](const data::RepeatSlot& slot) { return slot.Status == BookingStatus::Ok; });
    // The new booking of a run that made nothing goes back to the booking window once the change sets end.
    if (groupId_ > 0 && created_) table.Locate(QStringLiteral("GroupBookingId"), groupId_);
}
