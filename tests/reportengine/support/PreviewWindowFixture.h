// What the preview windows' tests share: the page generator tests' list report of 150 records shown on the
// screen, a preview window of the kind under test, opened as the producer opens it.
#pragma once

#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/viewer/ppViewr.h"

#include <QCoreApplication>
#include <QPointer>

template <class Window>
class PreviewWindowFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BuildList(150);
        report_->SetDeviceType(QStringLiteral("Screen"));
        device_->SetPublisher(nullptr);
        window = new Window();
        Size(*window);
        window->LanguageChanged();
        window->Show();
    }
    void TearDown() override {
        delete window.data();
        EngineFixture::TearDown();
    }
    // The window's size before it shows; its own by default.
    virtual void Size(Window&) {}

    // Shows the report as the producer does after applying its preview settings.
    void Open() {
        window->SetReport(report_);
        window->Init();
        report_->PrintToDevices();
    }
    TppViewer& Viewer() const { return window->Viewer(); }
    static void FinishDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<Window> window;
};
