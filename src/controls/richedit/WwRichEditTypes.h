// The rich edit's option sets and units, in the order their bits are stored.
#pragma once

#include "platform/ui/EnumSet.h"

// Each enumerator's position is its index in the set, so reordering or inserting changes what a
// stored set means; new members go at the end.
enum TwwRichEditOleOption { reoAdjustPopupMenu, reoDisableOLE };
using TwwRichEditOleOptions = ui::SetOf<TwwRichEditOleOption>;

enum TwwRichEditPopupOption {
    rpoPopupEdit,
    rpoPopupCut,
    rpoPopupCopy,
    rpoPopupPaste,
    rpoPopupBold,
    rpoPopupItalic,
    rpoPopupUnderline,
    rpoPopupFont,
    rpoPopupBullet,
    rpoPopupParagraph,
    rpoPopupTabs,
    rpoPopupFind,
    rpoPopupReplace,
    rpoPopupInsertObject,
    rpoPopupMSWordSpellCheck
};
using TwwRichEditPopupOptions = ui::SetOf<TwwRichEditPopupOption>;

// The paragraph and tab dialogs read reoShowHints to show their hints, and the paragraph dialog
// reads reoShowJustifyButton to offer justified alignment.
enum TwwRichEditOption {
    reoShowLoad,
    reoShowSaveAs,
    reoShowSaveExit,
    reoShowPrint,
    reoShowPageSetup,
    reoShowFormatBar,
    reoShowToolBar,
    reoShowStatusBar,
    reoShowHints,
    reoShowRuler,
    reoShowInsertObject,
    reoCloseOnEscape,
    reoFlatButtons,
    reoShowSpellCheck,
    reoShowMainMenuIcons,
    reoShowJustifyButton,
    reoUseBackColor,
    reoNoConfirmation
};
using TwwRichEditOptions = ui::SetOf<TwwRichEditOption>;

// muCentimeters gives unit texts a " cm" suffix and converts with the 2.537 factor; muInches uses
// the '' suffix.
enum TwwMeasurementUnits { muInches, muCentimeters };
enum TwwRichEditWidth { rewWindowSize, rewPrinterSize };
