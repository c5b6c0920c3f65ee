// The recording surface: page setup from the printer's settings, fonts measured at the reference resolution,
// positions, sections and tabs, and the operations each page records.
#include "platform/print/BaseReport.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands in a text for the job's page count: TotalPagesText returns it, TextWidth measures it, and
// PlaceTotal replaces it.
const QChar kRvTotalPagesMark(0xE000);

// The first entry equal to name without regard to case; -1 when none.
qsizetype RvIndexOfName(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Where a justified text is placed from: its left edge, centre or right edge.
double RvAnchor(TPrintJustify justify, double left, double right) {
    return justify == pjLeft ? left : justify == pjRight ? right : (left + right) / 2;
}

// Sets only the kind and the two corners; callers add pen and brush.
prn::RvOp RvShape(prn::RvOpKind kind, double x1, double y1, double x2, double y2) {
    prn::RvOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    return op;
}

}  // namespace

// Without a mode, the default mode and an empty capabilities_ remain, so the paper is Letter and
// SelectPaper and SelectBin answer false.
TBaseReport::TBaseReport(const std::optional<prn::DeviceMode>& mode) : store_(std::make_shared<prn::RvPageStore>()) {
    if (mode) {
        store_->mode = *mode;
        capabilities_ = prn::CurrentPrinterCatalog().Capabilities(mode->PrinterName);
    }
    MeasurePaper();
}

TBaseReport::~TBaseReport() = default;

void TBaseReport::MeasurePaper() {
    QSize tenths;
    if (capabilities_) tenths = prn::PaperSizeTenths(store_->mode, *capabilities_);
    // PaperSizeTenths gives tenths of a millimetre, 254 to the inch: A4's 2100 by 2970 gives 8.27
    // by 11.69 inches. An empty size falls back to Letter, 8.5 by 11.
    double width = tenths.isEmpty() ? 8.5 : tenths.width() / 254.0;
    double height = tenths.isEmpty() ? 11.0 : tenths.height() / 254.0;
    // Landscape swaps the sides, so PageWidth is always the horizontal extent as printed.
    if (store_->mode.dmOrientation == prn::DMORIENT_LANDSCAPE) std::swap(width, height);
    store_->pageWidth = width;
    store_->pageHeight = height;
}

TPrinterOrientation TBaseReport::Orientation() const {
    return store_->mode.dmOrientation == prn::DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TBaseReport::SetOrientation(TPrinterOrientation orientation) {
    // Ignored once the first page exists, so every page of a job has the same size.
    if (begun_) return;
    store_->mode.dmOrientation = orientation == poLandscape ? prn::DMORIENT_LANDSCAPE : prn::DMORIENT_PORTRAIT;
    store_->mode.dmFields |= prn::DM_ORIENTATION;
    MeasurePaper();
}

bool TBaseReport::SelectPaper(const QString& name) {
    if (begun_ || !capabilities_) return false;
    const qsizetype index = RvIndexOfName(capabilities_->paperNames, name);
    if (index < 0 || index >= capabilities_->paperCodes.size()) return false;
    store_->mode.dmPaperSize = capabilities_->paperCodes[index];
    // The custom length and width flags are cleared so that the chosen paper code alone decides
    // the size.
    store_->mode.dmFields = (store_->mode.dmFields | prn::DM_PAPERSIZE) & ~(prn::DM_PAPERLENGTH | prn::DM_PAPERWIDTH);
    MeasurePaper();
    return true;
}

bool TBaseReport::SelectBin(const QString& name) {
    if (begun_ || !capabilities_) return false;
    const qsizetype index = RvIndexOfName(capabilities_->binNames, name);
    if (index < 0 || index >= capabilities_->binCodes.size()) return false;
    store_->mode.dmDefaultSource = capabilities_->binCodes[index];
    store_->mode.dmFields |= prn::DM_DEFAULTSOURCE;
    return true;
}

QString TBaseReport::PaperName() const {
    // Without capabilities the name is Letter, matching the size MeasurePaper falls back to; a
    // code missing from the list gives an empty name.
    if (!capabilities_) return QStringLiteral("Letter");
    const qsizetype index = capabilities_->paperCodes.indexOf(store_->mode.dmPaperSize);
    return index >= 0 && index < capabilities_->paperNames.size() ? capabilities_->paperNames[index] : QString();
}

QString TBaseReport::BinName() const {
    if (!capabilities_) return {};
    const qsizetype index = capabilities_->binCodes.indexOf(store_->mode.dmDefaultSource);
    return index >= 0 && index < capabilities_->binNames.size() ? capabilities_->binNames[index] : QString();
}

QStringList TBaseReport::Bins() const { return capabilities_ ? capabilities_->binNames : QStringList(); }

void TBaseReport::SetFont(const QString& name, double size) {
    font_.name = name;
    font_.size = size;
}

TFontStyles TBaseReport::FontStyle() const {
    TFontStyles style;
    if (font_.bold) style.Include(fsBold);
    if (font_.italic) style.Include(fsItalic);
    if (font_.underline) style.Include(fsUnderline);
    if (font_.strikeOut) style.Include(fsStrikeOut);
    return style;
}

void TBaseReport::SetFontStyle(TFontStyles style) {
    font_.bold = style.Contains(fsBold);
    font_.italic = style.Contains(fsItalic);
    font_.underline = style.Contains(fsUnderline);
    font_.strikeOut = style.Contains(fsStrikeOut);
}

TBaseReport::FontMeasures& TBaseReport::Measures() const {
    // The colour does not change a text's size.
    const auto sameShape = [this](const prn::RvFont& shape) {
        return shape.name == font_.name && shape.size == font_.size && shape.bold == font_.bold &&
               shape.italic == font_.italic && shape.underline == font_.underline && shape.strikeOut == font_.strikeOut;
    };
    // The last font used is checked first, since runs of text mostly share one; then the list is
    // searched; otherwise a new entry is added. Each entry is held by unique_ptr, so its address,
    // kept in current_, stays valid as the vector grows.
    if (current_ && sameShape(current_->shape)) return *current_;
    for (const std::unique_ptr<FontMeasures>& measures : measures_)
        if (sameShape(measures->shape)) return *(current_ = measures.get());
    prn::RvFont shape = font_;
    // The colour is set to black before storing, so fonts that differ only in colour share one
    // entry.
    shape.color = clBlack;
    measures_.push_back(std::make_unique<FontMeasures>(FontMeasures{shape, QFontMetricsF(prn::RvQFont(shape)), {}}));
    return *(current_ = measures_.back().get());
}

// The metrics are in pixels at kRvReferenceDpi; dividing by it gives inches.
double TBaseReport::LineHeight() const { return Metrics().lineSpacing() / prn::kRvReferenceDpi; }
double TBaseReport::FontAscent() const { return Metrics().ascent() / prn::kRvReferenceDpi; }
double TBaseReport::FontDescent() const { return Metrics().descent() / prn::kRvReferenceDpi; }

double TBaseReport::TextWidth(const QString& text) const {
    // Reports measure the same texts over and over (times, day names, a text and then its cut); shaping is the
    // dear part of printing a text. Forgotten now and then, so that a job of any length keeps a bounded number.
    constexpr qsizetype kWidthsKept = 4096;
    FontMeasures& measures = Measures();
    if (const auto found = measures.widths.constFind(text); found != measures.widths.constEnd()) return *found;
    // When the cache is full it is emptied completely rather than trimmed.
    if (measures.widths.size() >= kWidthsKept) measures.widths.clear();
    // The placeholder is measured as a two-digit count; its text is placed again once the count is known.
    QString measured = text;
    // For example, "Page 3 of " followed by the mark is measured as "Page 3 of 00".
    measured.replace(kRvTotalPagesMark, QStringLiteral("00"));
    const double width = measures.metrics.horizontalAdvance(measured) / prn::kRvReferenceDpi;
    measures.widths.insert(text, width);
    return width;
}

void TBaseReport::ResetSection() {
    sectionTop_.reset();
    sectionBottom_.reset();
}

void TBaseReport::PrintHeader(const QString& text, TPrintJustify justify) {
    AddJustified(text, RvAnchor(justify, SectionLeft(), SectionRight()), SectionTop() + FontAscent(), justify);
}

void TBaseReport::PrintFooter(const QString& text, TPrintJustify justify) {
    AddJustified(text, RvAnchor(justify, SectionLeft(), SectionRight()), SectionBottom() - FontDescent(), justify);
}

void TBaseReport::GotoXY(double x, double y) {
    XPos = x;
    YPos = y;
}

void TBaseReport::Home() {
    XPos = SectionLeft();
    SetTopOfPage();
}

void TBaseReport::SetTopOfPage() {
    YPos = SectionTop() + FontAscent();
    tabIndex_ = 0;
}

void TBaseReport::NewLine() {
    XPos = SectionLeft();
    YPos += LineHeight();
    tabIndex_ = 0;
}

int TBaseReport::LinesLeft() const {
    const double room = SectionBottom() - FontDescent() - YPos;
    // A hair of slack keeps a line that ends exactly on the bottom.
    return room < -1e-9 ? 0 : int(std::floor(room / LineHeight() + 1e-9)) + 1;
}

prn::RvPage& TBaseReport::Page() {
    // Any drawing call goes through here, so the first one opens page one.
    Begin();
    return store_->pages.last();
}

void TBaseReport::AddText(double x, double y, const QString& text, TPrintJustify justify, double anchor, double width) {
    prn::RvOp op;
    op.kind = prn::RvOpKind::Text;
    op.y1 = y;
    op.text = text;
    op.font = font_;
    op.opaque = Brush.Style == bsSolid;
    op.brushColor = Brush.Color;
    op.placeholder = text.contains(kRvTotalPagesMark);
    op.justify = justify;
    // A placeholder keeps its anchor, not its x, because PlaceTotal places it again from the
    // anchor by its justification once the count is known.
    op.x1 = op.placeholder ? anchor : x;
    op.x2 = x + width;
    if (op.placeholder) {
        if (totalPages_) PlaceTotal(op, QString::number(*totalPages_));
        else waiting_ = true;
    }
    Page().ops.append(std::move(op));
}

void TBaseReport::PlaceTotal(prn::RvOp& op, const QString& count) {
    op.text.replace(kRvTotalPagesMark, count);
    // font_ is swapped for the operation's own font only while measuring, because TextWidth
    // measures in the current font.
    const prn::RvFont keep = font_;
    font_ = op.font;
    const double width = TextWidth(op.text);
    font_ = keep;
    // Example: a right-justified anchor at 8.0 with a width of 1.2 gives x1 = 6.8; centred, it
    // would give 7.4.
    if (op.justify == pjRight) op.x1 -= width;
    else if (op.justify == pjCenter) op.x1 -= width / 2;
    op.x2 = op.x1 + width;
    op.placeholder = false;
}

void TBaseReport::AddJustified(const QString& text, double anchor, double y, TPrintJustify justify) {
    // A text placed by its left edge needs its width only for a background to fill (a count is placed and
    // measured again once it is known).
    if (justify == pjLeft && Brush.Style != bsSolid) {
        AddText(anchor, y, text, justify, anchor, 0);
        return;
    }
    const double width = TextWidth(text);
    // Example: centred at 4.25 with a width of 1.5, the text starts at 3.5.
    const double x = justify == pjLeft ? anchor : justify == pjRight ? anchor - width : anchor - width / 2;
    AddText(x, y, text, justify, anchor, width);
}

void TBaseReport::Print(const QString& text) {
    const double width = TextWidth(text);
    AddText(XPos, YPos, text, pjLeft, XPos, width);
    XPos += width;
}

void TBaseReport::PrintXY(double x, double y, const QString& text) {
    GotoXY(x, y);
    Print(text);
}

void TBaseReport::PrintLeft(const QString& text, double x) { AddJustified(text, x, YPos, pjLeft); }
void TBaseReport::PrintCenter(const QString& text, double x) { AddJustified(text, x, YPos, pjCenter); }
void TBaseReport::PrintRight(const QString& text, double x) { AddJustified(text, x, YPos, pjRight); }

void TBaseReport::PrintJustify(const QString& text, double left, double right, TPrintJustify justify) {
    AddJustified(text, RvAnchor(justify, left, right), YPos, justify);
}

void TBaseReport::ClearTabs() {
    tabs_.clear();
    tabIndex_ = 0;
}

void TBaseReport::SetTab(double pos, TPrintJustify justify, double width) { tabs_.append({pos, justify, width}); }

void TBaseReport::PrintTab(const QString& text) {
    // Stops are used in the order they were set, one per text; NewLine, SetTopOfPage and ClearTabs
    // start again from the first stop.
    if (tabIndex_ >= tabs_.size()) {
        Print(text);
        return;
    }
    const TabStop& tab = tabs_[tabIndex_++];
    PrintJustify(text, tab.pos, tab.pos + tab.width, tab.justify);
    // After a stop, the position is the stop's right edge, so a later Print follows it.
    XPos = tab.pos + tab.width;
}

void TBaseReport::MoveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
}

void TBaseReport::LineTo(double x, double y) {
    prn::RvOp op = RvShape(prn::RvOpKind::Line, penX_, penY_, x, y);
    op.penColor = Pen.Color;
    op.penWidth = Pen.Style == psClear ? 0 : PenInches();
    // A clear pen or a zero width records nothing, but the pen still moves to the end point.
    if (op.penWidth > 0) Page().ops.append(op);
    MoveTo(x, y);
}

prn::RvOp TBaseReport::RectOp(double x1, double y1, double x2, double y2) const {
    prn::RvOp op = RvShape(prn::RvOpKind::Rect, x1, y1, x2, y2);
    op.opaque = Brush.Style != bsClear;
    op.brushColor = Brush.Color;
    return op;
}

void TBaseReport::FillRect(double x1, double y1, double x2, double y2) {
    if (Brush.Style != bsClear) Page().ops.append(RectOp(x1, y1, x2, y2));
}

void TBaseReport::Rectangle(double x1, double y1, double x2, double y2) {
    prn::RvOp op = RectOp(x1, y1, x2, y2);
    op.penColor = Pen.Color;
    op.penWidth = Pen.Style == psClear ? 0 : PenInches();
    // Always recorded: a clear pen gives a width of 0, and a clear brush leaves the rectangle
    // unfilled.
    Page().ops.append(op);
}

void TBaseReport::Begin() {
    if (begun_) return;
    begun_ = true;
    store_->pages.append(prn::RvPage());
    Home();
    // PageStarted runs after Home, so the hook begins drawing at the section's top left.
    if (PageStarted) PageStarted();
}

void TBaseReport::NewPage() {
    Begin();
    // PageEnding runs before the hand-over, so whatever it draws lands on the page being ended.
    if (PageEnding) PageEnding();
    // Pages of a report hold about as many operations as the one before: taken at once, not grown into.
    const qsizetype previous = store_->pages.last().ops.size();
    HandOver();
    prn::RvPage next;
    next.ops.swap(spare_);
    next.ops.reserve(previous);
    store_->pages.append(std::move(next));
    Home();
    if (PageStarted) PageStarted();
}

void TBaseReport::HandOver() {
    // Pages go over from the first one, numbered from handed_ + 1. The first refusal sets
    // keepAll_, which stops the hand-over for every later page until Finish.
    if (!HandsPagesOver() || waiting_) return;
    while (!store_->pages.isEmpty()) {
        prn::RvPage& page = store_->pages.first();
        if (!PageDone(page, handed_ + 1)) {
            keepAll_ = true;
            return;
        }
        ++handed_;
        // The next page takes the room of this one's operations.
        spare_ = std::move(page.ops);
        spare_.clear();
        store_->pages.removeFirst();
    }
}

QString TBaseReport::TotalPagesText() { return QString(kRvTotalPagesMark); }

std::shared_ptr<prn::RvPageStore> TBaseReport::Finish() {
    Begin();
    if (PageEnding) PageEnding();
    if (waiting_) {
        // CurrentPage counts both the pages handed over and the pages still held, so it is the
        // job's total.
        const QString count = QString::number(CurrentPage());
        for (prn::RvPage& page : store_->pages)
            for (prn::RvOp& op : page.ops)
                if (op.placeholder) PlaceTotal(op, count);
        waiting_ = false;
    }
    HandOver();
    // The caller gets the pages not handed over. store_ is replaced by a copy holding the same
    // mode and page size but no pages, and the counters and the set total are cleared.
    std::shared_ptr<prn::RvPageStore> pages = std::move(store_);
    store_ = std::make_shared<prn::RvPageStore>(*pages);
    store_->pages.clear();
    handed_ = 0;
    keepAll_ = false;
    totalPages_.reset();
    spare_ = {};
    return pages;
}
