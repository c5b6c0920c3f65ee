// A form holding a report built in code from the engine's real components (title, group header and footer,
// detail texts, shape and line) over a pipeline named "Pipeline1", and the pages it generates as dumps.
#pragma once

#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

inline const TppDeviceClass& DefinitionRecordingDeviceClass() {
    static const TppDeviceClass deviceClass{reportengine::testing::RecordingDevice::StaticClass(),
                                            QStringLiteral("Recording")};
    return deviceClass;
}

class DefinitionFixture : public ::testing::Test {
protected:
    void SetUp() override { RegisterDeviceClass(&DefinitionRecordingDeviceClass()); }
    void TearDown() override { UnregisterDeviceClass(&DefinitionRecordingDeviceClass()); }

    using Form = reportengine::EnginePtr<TppCommunicator>;

    static Form NewForm() {
        Form form(new TppCommunicator(nullptr));
        form->SetName(QStringLiteral("Form1"));
        return form;
    }

    // Records numbered from 1 in "No", in groups of three in "Group", and a "Name" per record.
    static TppJITPipeline* AddPipeline(reportengine::EngineComponent* form, int records) {
        auto* pipeline = new TppJITPipeline(form);
        pipeline->SetName(QStringLiteral("Pipeline1"));
        pipeline->RecordCount = records;
        pipeline->DefineField(QStringLiteral("No"), dtInteger, 0);
        pipeline->DefineField(QStringLiteral("Group"), dtInteger, 0);
        pipeline->DefineField(QStringLiteral("Name"), dtString, 20);
        pipeline->OnGetFieldValue = [pipeline](const QString& field) -> QVariant {
            const int index = pipeline->RecordIndex() - pipeline->InitialIndex;
            if (field == QLatin1String("Group")) return index / 3 + 1;
            if (field == QLatin1String("Name")) return QStringLiteral("Client %1").arg(index + 1);
            return index + 1;
        };
        return pipeline;
    }

    template <class T>
    static T* Named(T* component, const char* name) {
        component->SetName(QLatin1String(name));
        return component;
    }

    template <class Kind>
    static Kind* AddBand(TppCustomReport* report, const char* name, qint32 height) {
        auto* band = Named(new Kind(report->Owner()), name);
        band->SetReport(report);
        band->SetmmHeight(height);
        return band;
    }

    template <class Component>
    static Component* Place(TppBand* band, const char* name, qint32 left, qint32 top, qint32 width, qint32 height) {
        auto* component = Named(new Component(band->Owner()), name);
        component->SetBand(band);
        component->SetBounds(left, top, width, height);
        return component;
    }

    // Letter in millimetres, two passes, a title, a group on "Group" with header and footer, detail texts, a
    // shape and a line, a page footer.
    static TppReport* BuildSampleReport(reportengine::EngineComponent* form, TppJITPipeline* pipeline) {
        auto* report = Named(new TppReport(form), "ppReport1");
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(210000);
        setup->SetPaperHeight(297000);
        report->SetUnits(utMillimeters);
        report->SetPassSetting(psTwoPass);
        report->SetDataPipeline(pipeline);
        auto* title = AddBand<TppTitleBand>(report, "ppTitleBand1", 20000);
        auto* caption = Place<TppLabel>(title, "ppTitleLabel", 5000, 2000, 80000, 8000);
        caption->SetCaption(QStringLiteral("Client list"));
        caption->Font()->SetStyle(reportengine::fontstyle::fsBold);
        Place<TppShape>(title, "ppShape1", 0, 12000, 190000, 6000);
        auto* detail = AddBand<TppDetailBand>(report, "ppDetailBand1", 7000);
        auto* number = Place<TppDBText>(detail, "ppNoText", 5000, 1000, 20000, 5000);
        number->SetDataPipeline(pipeline);
        number->SetDataField(QStringLiteral("No"));
        auto* name = Place<TppDBText>(detail, "ppNameText", 30000, 1000, 60000, 5000);
        name->SetDataPipeline(pipeline);
        name->SetDataField(QStringLiteral("Name"));
        auto* footer = AddBand<TppFooterBand>(report, "ppFooterBand1", 10000);
        Place<TppLine>(footer, "ppLine1", 0, 1000, 190000, 2000);
        auto* group = Named(new TppGroup(form), "ppGroup1");
        group->SetReport(report);
        group->SetBreakName(QStringLiteral("Group"));
        group->SetDataPipeline(pipeline);
        // Group bands are named without the prefix, which a band's user name keeps.
        auto* header = Named(new TppGroupHeaderBand(form), "GroupHeaderBand1");
        header->SetGroup(group);
        header->SetmmHeight(8000);
        auto* groupText = Place<TppDBText>(header, "ppGroupText", 5000, 1000, 40000, 6000);
        groupText->SetDataPipeline(pipeline);
        groupText->SetDataField(QStringLiteral("Group"));
        auto* groupFooter = Named(new TppGroupFooterBand(form), "GroupFooterBand1");
        groupFooter->SetGroup(group);
        groupFooter->SetmmHeight(4000);
        return report;
    }

    // Generates every page of the report to a recording device and answers their dumps. A group band's label
    // is its user name, which no stream keeps yet, so a band renamed while loading would show another one:
    // group bands are labelled by their kind.
    static QStringList Generate(TppReport* report) {
        report->SetDeviceType(QStringLiteral("Recording"));
        reportengine::EnginePtr<reportengine::testing::RecordingDevice> device(
            new reportengine::testing::RecordingDevice(nullptr));
        device->SetPublisher(report->Publisher());
        report->PrintToDevices();
        static const QRegularExpression groupBand(QStringLiteral("band=\\w*Group\\w*Band\\d+"));
        QStringList pages;
        for (const auto& received : device->Received())
            if (received.page->Final && !received.page->Calculation)
                pages
                    << reportengine::testing::DumpPage(*received.page).replace(groupBand, QStringLiteral("band=Group"));
        device->SetPublisher(nullptr);
        return pages;
    }

    static QByteArray ReadFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A report's definition as a binary stream, and read back into a form.
    static QByteArray Write(reportengine::EngineComponent* form, reportengine::EngineComponent* report) {
        TMemoryStream stream;
        reportengine::ComponentWriter(stream, form).WriteDescendent(report, nullptr);
        return stream.Memory();
    }

    static TppReport* Read(const QByteArray& binary, reportengine::EngineComponent* form) {
        TMemoryStream stream;
        stream.WriteBuffer(binary.constData(), binary.size());
        stream.SetPosition(0);
        return dynamic_cast<TppReport*>(reportengine::ComponentReader(stream, form).ReadRootComponent(nullptr));
    }

    static TppReport* ReadText(const char* text, reportengine::EngineComponent* form) {
        return Read(ObjectTextToBinary(QByteArray(text)), form);
    }

    // The reports the form owns.
    static int ReportCount(reportengine::EngineComponent* form) {
        int count = 0;
        for (int i = 0; i < form->ComponentCount(); ++i)
            count += dynamic_cast<TppCustomReport*>(form->Components(i)) ? 1 : 0;
        return count;
    }
};
