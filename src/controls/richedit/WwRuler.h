// The rich text editor's ruler (TwwRulerPanel): whole units numbered with ticks between, and three markers the user
// drags (TwwTrackIcon) for the paragraph's left, first-line and right indents.
#pragma once

#include "platform/ui/Containers.h"
#include "platform/ui/Events.h"

#include <QImage>

class TwwCustomRichEdit;

// A bitmap marker dragged horizontally; its bottom-left pixel's colour is transparent.
class TwwTrackIcon : public ui::ControlOf<QWidget> {
public:
    explicit TwwTrackIcon(QWidget* parent);

    // "wwRulerUp" or "wwRulerDown"; the control takes the bitmap's size.
    QString BitmapName() const { return bitmapName_; }
    void SetBitmapName(const QString& name);
    // 0: no bound.
    int MinValue = 0;
    int MaxValue = 0;
    // After a drag that moved the marker.
    TNotifyEvent OnEndDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString bitmapName_;
    QImage bitmap_;
    bool dragging_ = false;
    bool moved_ = false;
    int pressX_ = 0;
    int startLeft_ = 0;
};

class TwwRulerPanel : public TPanel {
public:
    TwwRulerPanel(QWidget* parent, TwwCustomRichEdit& edit);

    TwwTrackIcon* LeftMarker;
    TwwTrackIcon* FirstLineMarker;
    TwwTrackIcon* RightMarker;

    // (6, 4, width - 6, height - 4).
    QRect DrawingRect() const;
    // The ruler's length in the edit's unit: the edit's width less 12 pixels.
    double RulerLength() const;
    // Puts the markers where the selection's paragraph has its indents.
    void PlaceMarkers();
    // Snaps the dropped marker to the ruler's grid and sets the paragraph's indents from the markers.
    void MarkerDropped(TwwTrackIcon& marker);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Pixels per unit: the screen's per inch, per centimetre at 2.537 to the inch.
    double PixelsPerUnit() const;
    int PixelsOf(int twips) const;
    int TwipsOf(int pixels) const;
    void SetLimits();

    TwwCustomRichEdit& edit_;
};
