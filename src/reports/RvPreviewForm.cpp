// The preview window: zoom codes kept for the settings, pages turned by buttons and keys, scrolling by keys
// across page ends, and printing the pages shown.
#include "reports/RvPreviewForm.h"

#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvSystem.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ScrollBox.h"
#include "reports/RvPreview.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

namespace {

// One picture per toolbar button.
enum class RvGlyph { Whole, Actual, Width, ZoomIn, ZoomOut, First, Prior, Next, Last, Print };

// The toolbar's pictures, drawn in code.
QIcon RvPreviewGlyph(RvGlyph glyph) {
    // Every glyph is drawn on a transparent 16 by 16 pixmap with a one-pixel black pen.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const auto page = [&p](const QRectF& box) {
        p.setBrush(Qt::white);
        p.drawRect(box);
    };
    // A solid triangle 5 wide and 9 high centred on y 8; right points it right, for example x 5.5
    // spans 5.5 to 10.5.
    const auto triangle = [&p](bool right, double x) {
        QPainterPath path;
        path.moveTo(right ? x : x + 5, 3.5);
        path.lineTo(right ? x + 5 : x, 8);
        path.lineTo(right ? x : x + 5, 12.5);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    };
    // A magnifier: a ring holding a minus bar, with a vertical bar added for plus, then a
    // two-pixel handle toward the lower right.
    const auto lens = [&p](bool plus) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(4, 6), QPointF(8, 6));
        if (plus) p.drawLine(QPointF(6, 4), QPointF(6, 8));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    };
    switch (glyph) {
        case RvGlyph::Whole: page(QRectF(3.5, 1.5, 9, 13)); break;
        case RvGlyph::Actual:
            page(QRectF(1.5, 1.5, 13, 13));
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 5));
            p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("1:1"));
            break;
        case RvGlyph::Width:
            page(QRectF(0.5, 3.5, 15, 9));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case RvGlyph::ZoomIn: lens(true); break;
        case RvGlyph::ZoomOut: lens(false); break;
        // First and Last put a bar beside the triangle, on the left for First and on the right for
        // Last.
        case RvGlyph::First:
            p.fillRect(QRectF(3, 3.5, 1.5, 9), Qt::black);
            triangle(false, 5);
            break;
        case RvGlyph::Prior: triangle(false, 5.5); break;
        case RvGlyph::Next: triangle(true, 5.5); break;
        case RvGlyph::Last:
            triangle(true, 6);
            p.fillRect(QRectF(11.5, 3.5, 1.5, 9), Qt::black);
            break;
        // A sheet above a grey printer body, with a second sheet coming out below.
        case RvGlyph::Print:
            page(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(QRectF(1.5, 6.5, 13, 6));
            page(QRectF(4.5, 10.5, 7, 4));
            break;
    }
    return QIcon(pixmap);
}

}  // namespace

TRvPreviewForm::TRvPreviewForm(TRvSystem& system) : system_(system) {
    // Each row gives a control's name, class, parent, bounds, caption and extra properties; the
    // two mask edits and the scroll box are made by hand below.
    ui::DescribeForm(*this, {"RvPreviewForm", "Report Preview", bsSizeable, poScreenCenter, 696, 480},
                     {
                         // name                  class        parent          left top width height caption  properties
                         {FORM_MEMBER(pnlPreviewBar), "TPanel", "", 0, 0, 696, 26, "", "Align=alTop"},
                         {FORM_MEMBER(spbPreviewWhole), "TButton", "pnlPreviewBar", 12, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreview100Percent), "TButton", "pnlPreviewBar", 35, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewWidth), "TButton", "pnlPreviewBar", 58, 2, 23, 22, ""},
                         {FORM_MEMBER(spbZoomIn), "TButton", "pnlPreviewBar", 126, 2, 23, 22, ""},
                         {FORM_MEMBER(spbZoomOut), "TButton", "pnlPreviewBar", 149, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewFirst), "TButton", "pnlPreviewBar", 185, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewPrior), "TButton", "pnlPreviewBar", 208, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewNext), "TButton", "pnlPreviewBar", 272, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewLast), "TButton", "pnlPreviewBar", 295, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewPrint), "TButton", "pnlPreviewBar", 331, 2, 23, 22, ""},
                         {FORM_MEMBER(spbPreviewClose), "TButton", "pnlPreviewBar", 371, 2, 60, 22, "&Close"},
                         {FORM_MEMBER(sbarMain), "TStatusBar", "", 0, 461, 696, 19, ""},
                     });
    mskPreviewPercentage = new TMaskEdit(pnlPreviewBar);
    mskPreviewPercentage->SetName(QStringLiteral("mskPreviewPercentage"));
    mskPreviewPercentage->SetBounds(87, 2, 36, 22);
    // Up to three digits, so the box shows zoom percentages of at most 999.
    mskPreviewPercentage->SetEditMask(QStringLiteral("999\\ %;0; "));
    lblPageNo = new TMaskEdit(pnlPreviewBar);
    lblPageNo->SetName(QStringLiteral("lblPageNo"));
    lblPageNo->SetBounds(233, 2, 36, 22);
    // A read-only display of the current page, up to five digits, filled by OnPageChange.
    lblPageNo->SetEditMask(QStringLiteral("99999;0; "));
    lblPageNo->SetReadOnly(true);
    lblPageNo->SetTabStop(false);
    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetName(QStringLiteral("ScrollBox1"));
    // The scroll box fills the client area left below the top-aligned toolbar.
    ScrollBox1->SetAlign(alClient);

    // Pairs each picture button with its glyph and tooltip; the Close button keeps its text
    // caption instead.
    const struct {
        TButton* button;
        RvGlyph glyph;
        const char* hint;
    } glyphs[] = {
        {spbPreviewWhole, RvGlyph::Whole, "Whole page"},    {spbPreview100Percent, RvGlyph::Actual, "100 %"},
        {spbPreviewWidth, RvGlyph::Width, "Page width"},    {spbZoomIn, RvGlyph::ZoomIn, "Zoom in"},
        {spbZoomOut, RvGlyph::ZoomOut, "Zoom out"},         {spbPreviewFirst, RvGlyph::First, "First page"},
        {spbPreviewPrior, RvGlyph::Prior, "Previous page"}, {spbPreviewNext, RvGlyph::Next, "Next page"},
        {spbPreviewLast, RvGlyph::Last, "Last page"},       {spbPreviewPrint, RvGlyph::Print, "Print"},
    };
    for (const auto& g : glyphs) {
        g.button->setIcon(RvPreviewGlyph(g.glyph));
        g.button->SetHint(QString::fromLatin1(g.hint));
        g.button->SetShowHint(true);
        // Toolbar buttons are skipped by Tab.
        g.button->SetTabStop(false);
    }
    spbPreviewClose->SetTabStop(false);

    renderPreview_ = std::make_unique<TRvRenderPreview>(ScrollBox1);
    renderPreview_->SetShadowDepth(2);
    renderPreview_->SetMarginPercent(5);
    // This zoom is only a starting value; FormShow replaces it when the window is shown.
    renderPreview_->SetZoomFactor(100);
    // Every page turn, from buttons, keys or ShowPageAt, refreshes the page number box.
    renderPreview_->OnPageChange = [this](TRvRenderPreview& preview) {
        lblPageNo->SetText(QString::number(preview.CurrentPage()));
    };
    renderPrinter_ = std::make_unique<TRvRenderPrinter>();
    // The 8-pixel single step is what the arrow keys scroll by in FormKeyDown.
    ScrollBox1->verticalScrollBar()->setSingleStep(8);
    ScrollBox1->horizontalScrollBar()->setSingleStep(8);

    // Lets the form's key handlers see keys before the focused control, such as the percentage
    // box.
    SetKeyPreview(true);
    OnShow = [this](QObject*) { FormShow(); };
    OnKeyPress = [this](QObject*, QChar& key) { FormKeyPress(key); };
    OnKeyDown = [this](QObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    spbPreviewWhole->OnClick = [this](QObject*) { spbPreviewWholeClick(); };
    spbPreview100Percent->OnClick = [this](QObject*) { spbPreview100PercentClick(); };
    spbPreviewWidth->OnClick = [this](QObject*) { spbPreviewWidthClick(); };
    spbZoomIn->OnClick = [this](QObject*) { spbZoomInClick(); };
    spbZoomOut->OnClick = [this](QObject*) { spbZoomOutClick(); };
    mskPreviewPercentage->OnKeyDown = [this](QObject*, Word& key, TShiftState) { mskPreviewPercentageKeyDown(key); };
    spbPreviewFirst->OnClick = [this](QObject*) { spbPreviewFirstClick(); };
    spbPreviewPrior->OnClick = [this](QObject*) { spbPreviewPriorClick(); };
    spbPreviewNext->OnClick = [this](QObject*) { spbPreviewNextClick(); };
    spbPreviewLast->OnClick = [this](QObject*) { spbPreviewLastClick(); };
    spbPreviewPrint->OnClick = [this](QObject*) { spbPreviewPrintClick(); };
    spbPreviewClose->OnClick = [this](QObject*) { Close(); };
    // Called only after every control and handler is in place.
    Loaded();
}

TRvPreviewForm::~TRvPreviewForm() = default;

// Called by TRvPreview's omShow before the window is shown; OnPreviewShow runs after page 1 is
// rendered.
void TRvPreviewForm::StartPreview() {
    renderPreview_->SetPageStore(system_.PageStore());
    renderPreview_->RenderPage(1);
    if (system_.OnPreviewShow) system_.OnPreviewShow(*renderPreview_);
}

// The factor is truncated for display, so 87.6 shows as 87.
void TRvPreviewForm::ShowZoom() { mskPreviewPercentage->SetText(QString::number(int(renderPreview_->ZoomFactor()))); }

// Any zoom other than the two fit modes is remembered as a fixed percentage.
void TRvPreviewForm::RememberPercent() {
    LastZoom = pzPercent;
    ZoomFactor = renderPreview_->ZoomFactor();
    ShowZoom();
}

// The fit modes are recomputed for the current window size rather than taken from the stored
// factor; every code other than 4 or 2, including 3, falls back to whole page.
void TRvPreviewForm::FormShow() {
    if (LastZoom == pzPercent) renderPreview_->SetZoomFactor(ZoomFactor);
    else if (LastZoom == pzPageWidth) renderPreview_->SetZoomFactor(renderPreview_->ZoomPageWidthFactor());
    else renderPreview_->SetZoomFactor(renderPreview_->ZoomPageFactor());
    ShowZoom();
}

void TRvPreviewForm::spbPreviewWholeClick() {
    renderPreview_->SetZoomFactor(renderPreview_->ZoomPageFactor());
    ShowZoom();
    // The fit modes record only their code; ZoomFactor keeps the last percentage.
    LastZoom = pzWholePage;
}

void TRvPreviewForm::spbPreviewWidthClick() {
    renderPreview_->SetZoomFactor(renderPreview_->ZoomPageWidthFactor());
    ShowZoom();
    LastZoom = pzPageWidth;
}

void TRvPreviewForm::spbPreview100PercentClick() {
    renderPreview_->SetZoomFactor(100);
    RememberPercent();
}

void TRvPreviewForm::spbZoomInClick() {
    renderPreview_->ZoomIn();
    RememberPercent();
}

void TRvPreviewForm::spbZoomOutClick() {
    renderPreview_->ZoomOut();
    RememberPercent();
}

void TRvPreviewForm::mskPreviewPercentageKeyDown(Word& key) {
    // Only Enter applies the typed value.
    if (key != VK_RETURN) return;
    bool ok = false;
    const int percent = mskPreviewPercentage->Text().trimmed().toInt(&ok);
    // Empty, unparsable or zero text leaves the zoom as it was, yet RememberPercent still runs:
    // the code becomes percent and the box is rewritten with the current factor.
    if (ok && percent > 0) renderPreview_->SetZoomFactor(percent);
    RememberPercent();
}

void TRvPreviewForm::spbPreviewFirstClick() { renderPreview_->RenderPage(1); }
void TRvPreviewForm::spbPreviewLastClick() { renderPreview_->RenderPage(renderPreview_->Pages()); }
void TRvPreviewForm::spbPreviewPriorClick() { renderPreview_->PrevPage(); }
void TRvPreviewForm::spbPreviewNextClick() { renderPreview_->NextPage(); }

// Does nothing without pages or a ready printer; copies and collate come from the current
// printer's settings.
void TRvPreviewForm::spbPreviewPrintClick() {
    const auto pages = renderPreview_->PageStore();
    if (!pages || !prn::CurrentRvPrinter().Ready()) return;
    renderPrinter_->Copies = prn::CurrentRvPrinter().Copies;
    renderPrinter_->Collate = prn::CurrentRvPrinter().Collate;
    const QString reason = renderPrinter_->Render(*pages);
    // Render returns an empty string on success and a message otherwise, which is raised as an
    // exception.
    if (!reason.isEmpty()) throw Exception(reason);
}

void TRvPreviewForm::FormKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    // Escape or a lower-case x closes the window and the key is swallowed.
    if (c == VK_ESCAPE || c == u'x') {
        key = QChar();
        Close();
        return;
    }
    // Characters in this list are let through, for example digits, Enter and Backspace for the
    // percentage box; every other character is swallowed.
    static const QString passing = QStringLiteral("eEwWfFnNpP+-.0123456789\r\b");
    if (!passing.contains(key)) {
        key = QChar();
        return;
    }
    // Of the listed characters, e, n and p turn pages here and are then swallowed; the rest return
    // and pass on unchanged.
    if (c == u'e' || c == u'E') renderPreview_->RenderPage(renderPreview_->Pages());
    else if (c == u'n' || c == u'N') renderPreview_->NextPage();
    else if (c == u'p' || c == u'P') renderPreview_->PrevPage();
    else return;
    key = QChar();
}

void TRvPreviewForm::ShowPageAt(int page, bool bottom) {
    renderPreview_->RenderPage(page);
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // Backward moves land on the bottom, so reading continues from the end of the previous page.
    bar->setValue(bottom ? bar->maximum() : 0);
}

bool TRvPreviewForm::DialogKey(Word key, TShiftState shift, TControl& focused) {
    // Returning false keeps the arrows from moving the focus, so they reach FormKeyDown.
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) return false;
    return TForm::DialogKey(key, shift, focused);
}

void TRvPreviewForm::FormKeyDown(Word& key, TShiftState shift) {
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    const int page = renderPreview_->CurrentPage();
    const int pages = renderPreview_->Pages();
    const int height = ScrollBox1->viewport()->height();
    // Plain means no modifier or Ctrl alone; other vertical combinations return with key left
    // unchanged.
    const bool plain = shift == TShiftState{} || shift == TShiftState{ssCtrl};
    const int step = vertical->singleStep();
    switch (key) {
        case VK_PRIOR:
            if (!plain) return;
            // At the top of a page, Page Up goes to the bottom of the previous page; otherwise it
            // scrolls up one viewport height, stopping at 0.
            if (vertical->value() == 0 && page > 1) ShowPageAt(page - 1, true);
            else vertical->setValue(std::max(0, vertical->value() - height));
            break;
        case VK_NEXT:
            if (!plain) return;
            // A full viewport step that would pass the maximum turns to the next page's top
            // instead; for example value 0, height 400, maximum 300 turns the page. On the last
            // page it scrolls to the bottom.
            if (vertical->value() + height <= vertical->maximum()) vertical->setValue(vertical->value() + height);
            else if (page < pages) ShowPageAt(page + 1, false);
            else vertical->setValue(vertical->maximum());
            break;
        case VK_HOME:
            if (!plain) return;
            vertical->setValue(0);
            break;
        case VK_END:
            if (!plain) return;
            vertical->setValue(vertical->maximum());
            break;
        case VK_UP:
            if (!plain) return;
            // Same page crossing as Page Up, but by the 8-pixel step.
            if (vertical->value() == 0 && page > 1) ShowPageAt(page - 1, true);
            else vertical->setValue(std::max(0, vertical->value() - step));
            break;
        case VK_DOWN:
            if (!plain) return;
            // Unlike Page Down, the page turns only once the view is already at the bottom.
            if (vertical->value() >= vertical->maximum() && page < pages) ShowPageAt(page + 1, false);
            else vertical->setValue(std::min(vertical->maximum(), vertical->value() + step));
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            int by = 0;
            // Ctrl moves by the step and Ctrl+Shift by a whole viewport width; any other shift
            // state, including plain arrows, returns unhandled.
            if (shift == TShiftState{ssCtrl}) by = horizontal->singleStep();
            else if (shift == TShiftState{ssCtrl, ssShift}) by = ScrollBox1->viewport()->width();
            else return;
            const int to = horizontal->value() + (key == VK_LEFT ? -by : by);
            // The result is kept within the scroll bar's range, for example 4 minus 8 gives 0.
            horizontal->setValue(std::clamp(to, 0, horizontal->maximum()));
            break;
        }
        default: return;
    }
    // Clearing the key marks it handled so the focused control does not act on it too.
    key = 0;
}
