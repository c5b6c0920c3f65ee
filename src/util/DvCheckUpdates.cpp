// The update check, its settings and its messages.
#include "util/DvCheckUpdates.h"

#include "core/util/DvRegistry.h"
#include "core/util/DvSysUtils.h"
#include "core/util/DvVersionInfo.h"
#include "core/util/VersionHistory.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Containers.h"  // the panel type ProgressPanel holds
#include "platform/ui/Label.h"
#include "platform/ui/ProgressPanel.h"
#include "util/UpdateList.h"
#include "util/UpdateListFetch.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace {

// The names of the values read by LoadSettings and written by SaveSettings under Key.
const QString kEnabledValue = QStringLiteral("CheckUpdatesEnabled");
const QString kIntervalValue = QStringLiteral("CheckUpdatesInterval");
const QString kLastDateValue = QStringLiteral("CheckUpdatesLastDate");

// "http://" and the like, with nothing after the scheme; or no address at all, before one was set up.
bool IsSchemeOnly(const QString& url) {
    static const QRegularExpression schemeOnly(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://$"));
    return schemeOnly.match(url.trimmed()).hasMatch();
}

// Shows the progress for the lifetime of the guard.
class ProgressShown {
public:
    // A null progress makes the guard do nothing. Hide runs on every exit once the guard exists,
    // including an exception thrown during the fetch.
    explicit ProgressShown(util::UpdateProgress* progress) : progress_(progress) {
        if (progress_) progress_->Show();
    }
    ~ProgressShown() {
        if (progress_) progress_->Hide();
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    util::UpdateProgress* progress_;
};

const QString kChecking = QStringLiteral("Checking for updates...");

class PanelProgress : public util::UpdateProgress {
public:
    explicit PanelProgress(TForm* form) : form_(form) {}
    // Each Show builds a new panel, replacing any earlier one, and Hide destroys it.
    void Show() override { panel_ = std::make_unique<ui::ProgressPanel>(form_, kChecking); }
    void Hide() override { panel_.reset(); }

private:
    TForm* form_;
    std::unique_ptr<ui::ProgressPanel> panel_;
};

class LabelProgress : public util::UpdateProgress {
public:
    explicit LabelProgress(TLabel* label) : label_(label) {}
    // repaint draws the caption now instead of on a later event pass. Hide leaves the caption in
    // place.
    void Show() override {
        label_->SetCaption(kChecking);
        label_->repaint();
    }
    void Hide() override {}

private:
    TLabel* label_;
};

}  // namespace

// The connection test can be replaced, and DoCheck calls it with attemptConnect.
TDvCheckUpdates::TDvCheckUpdates(QObject* owner) : TComponent(owner), ConnectionTest(IsInternetConnected) {}

// A silent check, or one without a form, shows no panel.
bool TDvCheckUpdates::CheckNow(TForm* form, bool attemptConnect, bool silent) {
    PanelProgress progress(form);
    return DoCheck(form && !silent ? &progress : nullptr, attemptConnect, silent);
}

// Unlike CheckNow, the label is updated even when silent.
bool TDvCheckUpdates::CheckNowWithLabel(TLabel* label, bool attemptConnect, bool silent) {
    LabelProgress progress(label);
    return DoCheck(label ? &progress : nullptr, attemptConnect, silent);
}

// When the settings cannot be read, the current values are written out, which creates the key
// where possible, and the answer is false. The stored time of day is dropped. For example, a last
// date of day 10 at 16:48 with an interval of 7 becomes due from day 17. A last date of 0 makes
// any enabled check due.
bool TDvCheckUpdates::GetIsTimeToCheck() {
    if (!LoadSettings()) {
        SaveSettings();
        return false;
    }
    return CheckEnabled && Date() >= std::floor(CheckLastDate) + CheckInterval;
}

// The current user's key is opened through VersionHistory, and any other root reads from
// HKEY_LOCAL_MACHINE read-only. A missing enabled or interval value keeps the field's current
// value, while a missing last date resets it to 0. Registry exceptions give false.
bool TDvCheckUpdates::LoadSettings() {
    if (Key.trimmed().isEmpty()) return false;
    try {
        TDvRegistry reg(KEY_READ);
        if (RootKey == HKCU) {
            if (!VersionHistory->OpenReadKey(reg, Key)) return false;
        } else {
            reg.SetRootKey(HKEY_LOCAL_MACHINE);
            if (!reg.OpenKeyReadOnly(Key)) return false;
        }
        if (reg.ValueExists(kEnabledValue)) CheckEnabled = reg.ReadInteger(kEnabledValue) != 0;
        if (reg.ValueExists(kIntervalValue)) CheckInterval = reg.ReadInteger(kIntervalValue);
        CheckLastDate = reg.ValueExists(kLastDateValue) ? reg.ReadDateTime(kLastDateValue) : 0;
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// This mirrors LoadSettings, but the HKEY_LOCAL_MACHINE key is created when it does not exist.
bool TDvCheckUpdates::SaveSettings() {
    if (Key.trimmed().isEmpty()) return false;
    try {
        TDvRegistry reg;
        if (RootKey == HKCU) {
            if (!VersionHistory->OpenWriteKey(reg, Key)) return false;
        } else {
            reg.SetRootKey(HKEY_LOCAL_MACHINE);
            if (!reg.OpenKey(Key, true)) return false;
        }
        reg.WriteInteger(kEnabledValue, CheckEnabled ? 1 : 0);
        reg.WriteInteger(kIntervalValue, CheckInterval);
        reg.WriteDateTime(kLastDateValue, CheckLastDate);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TDvCheckUpdates::Report(const QString& message) const { MessageBox(message, Caption, MB_OK); }

// The steps run in this order: address checks, connection, progress, program version, fetch,
// evaluation, report and date stamp. silent hides only some messages. A scheme-only address, an
// unreadable program version, socket errors, HTTP errors other than 404, an unrecognised list and
// found updates are always reported.
bool TDvCheckUpdates::DoCheck(util::UpdateProgress* progress, bool attemptConnect, bool silent) {
    // No address at all is a setting nobody made, not a wrong one.
    if (URL.trimmed().isEmpty()) {
        if (!silent) Report(QStringLiteral("Updates cannot be checked: no update source is configured."));
        return false;
    }
    if (IsSchemeOnly(URL)) {
        Report(QStringLiteral("Invalid URL specified when checking for updates."));
        return false;
    }
    if (!ConnectionTest(attemptConnect)) {
        if (!silent) Report(QStringLiteral("Could not check for updates. No Internet connection."));
        return false;
    }
    // Progress is shown only after the cheap checks have passed, and stays up through the version
    // read, the fetch and the evaluation.
    const ProgressShown shown(progress);
    TDvVersionInfo program;
    if (!ReadFileVersion(QCoreApplication::applicationFilePath(), program)) {
        Report(QStringLiteral("Could not get program version info."));
        return false;
    }

    using Outcome = util::UpdateListFetch::Outcome;
    const util::UpdateListFetch fetched = util::FetchUpdateList(URL);
    switch (fetched.outcome) {
        case Outcome::Received: break;
        case Outcome::UnsupportedProtocol:
            if (!silent) Report(QStringLiteral("Invalid URL specified when checking for updates."));
            return false;
        case Outcome::HostNotFound:
            if (!silent) Report(QStringLiteral("Could not connect to Host when checking for updates."));
            return false;
        case Outcome::SocketError:
            Report(QStringLiteral("EIdSocketError ") + QString::number(fetched.code) +
                   QStringLiteral(" when checking for updates"));
            return false;
        case Outcome::HttpError:
            if (fetched.code == 404) {
                if (!silent) Report(QStringLiteral("Could not get the most recent version info from the server."));
            } else {
                Report(QStringLiteral("EidHTTPProtocolException ") + QString::number(fetched.code) +
                       QStringLiteral(" when checking for updates"));
            }
            return false;
        // The exception carries the fetched text, and the guard hides the progress as it unwinds.
        case Outcome::OtherError: throw Exception(fetched.text);
    }

    const util::UpdateFindings findings = util::EvaluateVersionList(fetched.text, CheckPrefix, program, silent);
    if (findings.unrecognized) {
        Report(QStringLiteral("Most recent version from server not recognized."));
        return false;
    }
    if (findings.AnyFound()) Report(util::UpdateFoundMessage(findings));
    else if (!silent) Report(QStringLiteral("No updates were found."));
    // Only a successful check stamps the date, so a failed one stays due. Reloading first takes
    // the stored enabled and interval values over the in-memory ones before they are saved back.
    if (LoadSettings()) {
        CheckLastDate = Date();
        SaveSettings();
    }
    return true;
}
