// The preview settings' registry form, and the steps of the program's preview for the print engine.
#include "reports/RvPreview.h"

#include "platform/ui/Application.h"
#include "reports/RvPreviewForm.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Two thirds of one screen dimension, truncated and capped at most; for example a 1920-wide work
// area gives 1280, capped to 1024, while a 900-high one gives 600, under the 768 cap.
int RvPreviewDefaultSize(int screen, int most) { return std::min(most, int(screen * 2.0 / 3.0)); }

// The value, or the fallback when it is missing or of another type.
template <class Read>
auto RvPreviewValue(TRegistry& reg, const QString& name, decltype(std::declval<Read>()()) fallback, Read read) {
    // Checking existence first means a missing value never reaches the reader; the result type is
    // read's result type, so the fallback must match it.
    if (!reg.ValueExists(name)) return fallback;
    try {
        return read();
    } catch (const Exception&) {
        // A read of a value stored with another type throws, and this yields the fallback in its
        // place.
        return fallback;
    }
}

}  // namespace

// The screen's available size, without the panels and docks that windows cannot cover.
TRvPreview::TRvPreview()
    : Height(RvPreviewDefaultSize(Screen->WorkAreaRect().Height(), 768)),
      Width(RvPreviewDefaultSize(Screen->WorkAreaRect().Width(), 1024)) {}

// Resets to the constructor's defaults first, so a value missing from the key, or a key that
// cannot be opened, leaves the default rather than what an earlier load or preview left.
void TRvPreview::LoadFromRegistry(HKEY root, const QString& key) {
    *this = TRvPreview();
    TRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key)) return;
    // Each fallback is the field's just-reset default.
    LastZoom = RvPreviewValue(reg, "PreviewLastZoom", LastZoom, [&] { return reg.ReadInteger("PreviewLastZoom"); });
    ZoomFactor =
        RvPreviewValue(reg, "PreviewZoomFactor", ZoomFactor, [&] { return reg.ReadFloat("PreviewZoomFactor"); });
    const int state = RvPreviewValue(reg, "PreviewState", 1, [&] { return reg.ReadInteger("PreviewState"); });
    // Only a stored 2 means maximized; any other number, and a missing value (fallback 1), reads
    // as normal.
    WindowState = state == 2 ? wsMaximized : wsNormal;
    const int height = RvPreviewValue(reg, "PreviewHeight", 0, [&] { return reg.ReadInteger("PreviewHeight"); });
    // A stored size of zero or less keeps the size derived from the screen.
    if (height >= 1) Height = height;
    const int width = RvPreviewValue(reg, "PreviewWidth", 0, [&] { return reg.ReadInteger("PreviewWidth"); });
    if (width >= 1) Width = width;
    PrintCollate = RvPreviewValue(reg, "PrintCollate", false, [&] { return reg.ReadBool("PrintCollate"); });
}

void TRvPreview::SaveToRegistry(HKEY root, const QString& key) const {
    TRegistry reg;
    reg.SetRootKey(root);
    // The true argument creates the key when it does not exist.
    if (!reg.OpenKey(key, true)) return;
    reg.WriteInteger("PreviewLastZoom", LastZoom);
    reg.WriteFloat("PreviewZoomFactor", ZoomFactor);
    // Every state other than maximized is written as 1, matching the codes LoadFromRegistry reads
    // back.
    reg.WriteInteger("PreviewState", WindowState == wsMaximized ? 2 : 1);
    reg.WriteInteger("PreviewHeight", Height);
    reg.WriteInteger("PreviewWidth", Width);
    reg.WriteBool("PrintCollate", PrintCollate);
}

// The print engine calls this once per mode; form holds the window from omCreate through omShow
// and omWait until omFree destroys it.
void TRvPreview::OverridePreview(TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
    switch (mode) {
        case omCreate: {
            auto window = std::make_unique<TRvPreviewForm>(system);
            window->SetCaption(system.TitlePreview);
            form = std::move(window);
            break;
        }
        case omShow: {
            // Only a window made by omCreate is shown; a null or other widget is left alone.
            auto* window = dynamic_cast<TRvPreviewForm*>(form.get());
            if (!window) return;
            window->RenderPreview().SetMarginPercent(system.SystemPreview.MarginPercent);
            // The margin is set before OnPreviewSetup, so that handler can still change it.
            if (system.OnPreviewSetup) system.OnPreviewSetup(window->RenderPreview());
            window->SetWidth(Width);
            window->SetHeight(Height);
            window->SetWindowState(WindowState);
            window->StartPreview();
            // These are set after StartPreview and before showing, because FormShow, run on
            // showing, reads them to choose the zoom.
            window->LastZoom = LastZoom;
            window->ZoomFactor = ZoomFactor;
            if (system.SystemOptions.Contains(soPreviewModal)) window->ShowModal();
            else window->Show();
            // With a modal window these are read after it closes; Show returns at once, so a
            // modeless window gives back the values it had on showing.
            WindowState = window->WindowState();
            // The size is kept only while not maximized, so the saved size stays the normal one.
            if (WindowState != wsMaximized) {
                Height = window->Height();
                Width = window->Width();
            }
            LastZoom = window->LastZoom;
            ZoomFactor = window->ZoomFactor;
            break;
        }
        case omWait:
            if (system.SystemOptions.Contains(soPreviewModal)) return;
            // A modal preview has already closed; otherwise events are pumped in 250 ms slices
            // until the window is hidden or gone.
            while (form && form->isVisible()) {
                QEventLoop wait;
                QTimer::singleShot(250, &wait, &QEventLoop::quit);
                wait.exec();
            }
            break;
        case omFree: form.reset(); break;
    }
}
