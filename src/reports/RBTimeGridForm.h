// TRBTimeGridForm: what the time-grid layouts (day view, group day view, week view) share. A page group for every
// value of the break field, headed by the title and a row of column headings; one detail row per time slot with
// the time column at its left; records read from a TResourceBookings that the caller loaded; the geometry that
// adapts this to the setup when printing starts.
#pragma once

#include "platform/rtl/Clock.h"
#include "reports/RBLayout.h"
#include "reports/RBTimeGrid.h"

#include <memory>
#include <vector>

class TResourceBookings;
class TBookingCell;
class TppGroup;
class TppGroupHeaderBand;
class TppGroupFooterBand;
class TppDetailBand;
class TppShape;

class TRBTimeGridForm : public TRBLayoutForm {
public:
    // The caller loads the container and frees it after printing.
    void SetBookings(TResourceBookings* bookings) { bookings_ = bookings; }
    TResourceBookings* Bookings() const { return bookings_; }

    TppGroup* ppGroup2 = nullptr;
    TppGroupHeaderBand* GroupHeaderBand = nullptr;
    TppGroupFooterBand* GroupFooterBand = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBText* PageTitleText = nullptr;
    TppDBText* DateText = nullptr;
    TppShape* TimeLabelBorder = nullptr;
    TppLabel* TimeLabel = nullptr;
    TppShape* TestBorder = nullptr;
    TppShape* TimeTextBorder = nullptr;
    TppDBText* TimeText = nullptr;

protected:
    // breakField: the pipeline field whose every new value starts a page group.
    explicit TRBTimeGridForm(const QString& breakField);

    // No resource, a first resource without days, or a first day without slots.
    bool NothingToPrint() const override;
    virtual void ReportBeforePrint() = 0;
    // The value of one field of the current record.
    virtual QVariant FieldValue(const QString& fieldName) = 0;
    // The break field's value for page group `group` (its records start at group * SlotCount()).
    virtual QString GroupBreakText(int group) const = 0;

    // The shared steps of ReportBeforePrint: header and footer, shrinking the fonts, the title, the heading row
    // with the time column and the detail row. wholePixelWidth rounds the printable width to screen pixels first.
    void ApplyGridGeometry(bool wholePixelWidth);
    // Values of the last ApplyGridGeometry: the printable width (inches), the slot count and the font sizes.
    double GridWidth() const { return width_; }
    int SlotCount() const { return slotCount_; }
    const TGridFontSizes& FontSizes() const { return sizes_; }
    // The body font at the shrunk size.
    void ApplyGridBodyFont(TppPrintable& component) const;
    int InchesToScreenPixels(double inches);
    // A text inside its shape: one pixel in at the top and, in the time column, at the sides; half the font size
    // in and the font size narrower elsewhere; heightLess pixels lower than the shape.
    void PlaceInShape(TppPrintable& text, const TppPrintable& shape, bool timeColumn, int heightLess) const;
    TppShape* AddShape(TppBand* band, const QString& name, quint32 color);
    // The cell's shape in the cell's colour; a shape already in it is left alone, since every record asks.
    static void ColourCell(TppShape& shape, const TBookingCell* cell);

    // The current record, counted from 0.
    int RecordNumber() const;
    // A text that every record of one page group (or other run of records) asks for again: made when the key
    // changes, else the one made last. Every print run starts them afresh.
    struct TKeyedText {
        int Key = -1;
        QString Text;
    };
    template <typename Make>
    const QString& KeyedText(TKeyedText& cache, int key, Make&& make) {
        if (cache.Key != key) {
            cache.Text = QString(make());
            cache.Key = key;
        }
        return cache.Text;
    }
    // The caches of the page group's break value and title.
    TKeyedText breakText_;
    TKeyedText titleText_;
    QString SlotTimeText(int slot) const;
    // The title's date: the setup's title format, else "mmm dd yyyy".
    QString TitleDate(TDateTime date) const;
    // The client text of a cell for the text component, whose font is first reset to the shrunk body size and
    // then takes the text's style.
    TGridCellText CellText(const TBookingCell* cell, TGridKind kind, TppPrintable& text);
    // Flows every resource's every day's descriptions over their continuation slots, width screen pixels wide.
    void WrapDescriptions(int width);
    // The widths of texts in the run's body font, as the layout's canvas measures them.
    TGridTextWidths& BodyWidths();

    TResourceBookings* bookings_ = nullptr;

private:
    // The pages of a printing run when every page group fits a page of its own, so that the engine numbers
    // "of n" without a pass that counts the pages first; 0 leaves the count to that pass (a preview, a group
    // taller than the page, two neighbouring groups with one break value, which the engine joins).
    int PagesKnownFirst() const;
    // The page's header, one group's heading and slot rows and its footer fit above the page footer, as the
    // engine places bands of fixed height.
    bool GroupFitsPage() const;

    // Every slot's time text, made when the run's geometry is.
    std::vector<QString> slotTexts_;
    // The body font's widths, made again after the run's geometry: the font follows the setup and the shrinking.
    std::unique_ptr<TGridTextWidths> bodyWidths_;
    double width_ = 0;
    int slotCount_ = 0;
    TGridFontSizes sizes_;
};
