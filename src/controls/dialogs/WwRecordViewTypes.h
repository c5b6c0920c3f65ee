// The record view dialog's options, spacing objects and events.
#pragma once

#include "platform/ui/EnumSet.h"

#include <functional>

class QObject;
class TControl;
class TField;
class TForm;
class TwwButtonEffects;
class TwwEditFrame;
class TwwRecordViewForm;

// The record view lays its fields out in one of two styles, rvsVertical or rvsHorizontal.
enum TwwRecordViewStyle { rvsVertical, rvsHorizontal };
// These are held as a ui::SetOf, so any combination of the options can be switched on together.
enum TwwRecordViewOption {
    rvoHideReadOnly,
    rvoHideCalculated,
    rvoHideNavigator,
    rvoUseCustomControls,
    rvoShortenEditBox,
    rvoModalForm,
    rvoStayOnTopForm,
    rvoConsistentEditWidth,
    rvoEnterToTab,
    rvoConfirmCancel,
    rvoCloseIsCancel,
    rvoMaximizeMemoWidth,
    rvoSetControlMinWidth,
    rvoUseDateTimePicker,
    rvoLabelsBeneathControl
};
using TwwRecordViewOptions = ui::SetOf<TwwRecordViewOption>;
// These flags choose whether the labels and buttons are drawn transparent and whether the buttons
// are drawn flat.
enum TwwRecordViewControlOption { rvcTransparentLabels, rvcTransparentButtons, rvcFlatButtons };
using TwwRecordViewControlOptions = ui::SetOf<TwwRecordViewControlOption>;
// These flags choose whether the OK and Cancel buttons are shown and whether the record is posted
// or cancelled automatically.
enum TwwRecordViewOKCancelOption { rvokShowOKCancel, rvokAutoPostRec, rvokAutoCancelRec };
using TwwRecordViewOKCancelOptions = ui::SetOf<TwwRecordViewOKCancelOption>;

using TwwOnBeforeCreateControlEvent = std::function<void(TwwRecordViewForm& Form, TField& curField, bool& Accept)>;
using TwwOnAfterCreateControlEvent = std::function<void(TwwRecordViewForm& Form, TField& curField, TControl& Control)>;
using TwwOnSetControlEffectsEvent = std::function<void(TwwRecordViewForm& Form, TField& curField, TControl& Control,
                                                       TwwEditFrame& Frame, TwwButtonEffects* ButtonEffects)>;
using TwwOnInitFormEvent = std::function<void(TwwRecordViewForm& Form)>;
using TwwCancelEvent = std::function<void(TForm& Form, bool& CanClose)>;

// Distances around the fields, in pixels.
struct TwwMargin {
    // Each of the four offsets defaults to 5 pixels, the same gap on every side of the fields.
    int BottomOffset = 5;
    int TopOffset = 5;
    int LeftOffset = 5;
    int RightOffset = 5;
};

// The rows view: labels above their controls, several fields to a row.
struct TwwHorzEditSpacing {
    // This is the gap between a label and the control beneath it, 1 pixel by default.
    int BetweenLabelEdit = 1;
    int BetweenEditsInRow = 5;
    int BetweenRow = 2;
    int LabelIndent = 1;
};

// The column view: labels left of their controls.
struct TwwVertEditSpacing {
    // In the column view this gap runs sideways, between a label and the control to its right.
    int BetweenLabelEdit = 5;
    int BetweenRow = 2;
};

// One object carries the spacing for both layouts, so either style can be chosen without losing
// the other's values.
struct TwwEditSpacing {
    TwwHorzEditSpacing HorizontalView;
    TwwVertEditSpacing VerticalView;
};
