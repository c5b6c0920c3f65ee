// The page generator tests' report, for GoogleTest programs: a report with a recording device on its
// publisher, pinned to Letter with quarter-inch margins, and numbered records grouped in runs of a chosen length.
#pragma once

#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/EngineTestText.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

inline const TppDeviceClass& EngineRecordingDeviceClass() {
    static const TppDeviceClass deviceClass{reportengine::testing::RecordingDevice::StaticClass(),
                                            QStringLiteral("Recording")};
    return deviceClass;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDeviceClass(&EngineRecordingDeviceClass());
        // Letter with quarter-inch margins, whatever the locale's default paper.
        TppPrinterSetup* setup = report_->PrinterSetup();
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(215900);
        setup->SetPaperHeight(279401);
        report_->SetDeviceType(QStringLiteral("Recording"));
        device_->SetPublisher(report_->Publisher());
    }
    void TearDown() override { UnregisterDeviceClass(&EngineRecordingDeviceClass()); }

    // Records numbered from 1 in "No"; "Group" counts runs of groupSize records and "Sub" runs of subSize.
    TppJITPipeline* Records(const QString& name, int count, int groupSize = 1, int subSize = 1) {
        auto* pipeline = new TppJITPipeline(form_.get());
        pipeline->SetName(name);
        pipeline->SetUserName(name);
        pipeline->RecordCount = count;
        for (const char* field : {"No", "Group", "Sub"}) pipeline->DefineField(QLatin1String(field), dtInteger, 0);
        pipeline->OnGetFieldValue = [pipeline, groupSize, subSize](const QString& field) -> QVariant {
            const int index = pipeline->RecordIndex() - pipeline->InitialIndex;
            if (field == QLatin1String("Group")) return index / groupSize + 1;
            if (field == QLatin1String("Sub")) return index / subSize + 1;
            return index + 1;
        };
        return pipeline;
    }
    QString PageText() const {
        return QStringLiteral("Page %1 of %2").arg(report_->GetPageNo()).arg(report_->GetPageCount());
    }
    // Header and footer of 12700 showing the page, and a static detail band of 5000 showing the record.
    void BuildList(int records) {
        pipeline_ = Records(QStringLiteral("Numbers"), records);
        report_->SetDataPipeline(pipeline_);
        header_ = AddBand<TppHeaderBand>(12700);
        detail_ = AddBand<TppDetailBand>(5000);
        footer_ = AddBand<TppFooterBand>(12700);
        AddEngineTestText(header_, QStringLiteral("HeaderText"), 5000, [this] { return PageText(); });
        AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this] { return RecordText(pipeline_); });
        AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] { return PageText(); });
    }
    static QString RecordText(TppDataPipeline* pipeline) { return pipeline->GetFieldAsString(QStringLiteral("No")); }
    template <class Kind>
    Kind* AddBand(qint32 height) {
        auto* band = new Kind(form_.get());
        band->SetReport(report_);
        band->SetmmHeight(height);
        return band;
    }
    // A group breaking on a field of the report's pipeline, with header and footer bands showing its value.
    TppGroup* AddGroup(const QString& field, qint32 headerHeight, qint32 footerHeight) {
        auto* group = new TppGroup(form_.get());
        group->SetReport(report_);
        group->SetBreakName(field);
        group->SetDataPipeline(pipeline_);
        auto* header = new TppGroupHeaderBand(form_.get());
        header->SetUserName(field + QStringLiteral("Header"));
        header->SetGroup(group);
        header->SetmmHeight(headerHeight);
        auto* footer = new TppGroupFooterBand(form_.get());
        footer->SetUserName(field + QStringLiteral("Footer"));
        footer->SetGroup(group);
        footer->SetmmHeight(footerHeight);
        const auto value = [this, field]() -> QString {
            return field + QLatin1Char(' ') + pipeline_->GetFieldAsString(field);
        };
        if (headerHeight > 0) AddEngineTestText(header, field, headerHeight, value);
        if (footerHeight > 0) AddEngineTestText(footer, field, footerHeight, value);
        return group;
    }
    // The band and text of each command on a drawn page: "Detail 3", "GroupHeader Group 2".
    static QStringList Lines(const QString& dump) {
        QStringList lines;
        static const QRegularExpression pattern(QStringLiteral("band=(\\S+) .* text=\"([^\"]*)\""));
        for (const QString& line : dump.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = pattern.match(line);
            if (match.hasMatch()) lines << match.captured(1) + QLatin1Char(' ') + match.captured(2);
        }
        return lines;
    }
    // Lines joined for comparison, so that a failure shows them as text.
    static std::string Text(const QStringList& lines) { return lines.join(QStringLiteral(" | ")).toStdString(); }
    void Print() { report_->PrintToDevices(); }
    void RequestSinglePage(int page) {
        device_->PageRequest().SetPageSetting(psSinglePage);
        device_->PageRequest().SetPageRequested(page);
        Print();
    }
    // The drawn final pages the device received, as page dumps.
    QStringList DrawnPages() const {
        QStringList pages;
        for (const reportengine::testing::RecordingDevice::ReceivedPage& received : device_->Received())
            if (received.page->Final && !received.page->Calculation)
                pages << reportengine::testing::DumpPage(*received.page);
        return pages;
    }
    static int Count(const QString& dump, const QString& what) { return static_cast<int>(dump.count(what)); }

    reportengine::EnginePtr<TppCommunicator> form_{new TppCommunicator(nullptr)};
    TppReport* report_ = new TppReport(form_.get());
    reportengine::testing::RecordingDevice* device_ = new reportengine::testing::RecordingDevice(form_.get());
    TppJITPipeline* pipeline_ = nullptr;
    TppBand* header_ = nullptr;
    TppBand* detail_ = nullptr;
    TppBand* footer_ = nullptr;
};
