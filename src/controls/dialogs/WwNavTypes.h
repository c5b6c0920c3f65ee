// The navigator's enumerations, known to Qt by their published names (a dialog's class name picks a style).
#pragma once

#include "platform/ui/EnumSet.h"

#include <QObject>

namespace wwnav {
Q_NAMESPACE

// What a navigator button does; the dialog styles run from nbsFilterDialog to nbsSearchDialog.
enum TwwNavButtonStyle {
    nbsFirst,
    nbsPrior,
    nbsNext,
    nbsLast,
    nbsInsert,
    nbsDelete,
    nbsEdit,
    nbsPost,
    nbsCancel,
    nbsRefresh,
    nbsPriorPage,
    nbsNextPage,
    nbsSaveBookmark,
    nbsRestoreBookmark,
    nbsFilterDialog,
    nbsRecordViewDialog,
    nbsLocateDialog,
    nbsSearchDialog,
    nbsCustom
};
Q_ENUM_NS(TwwNavButtonStyle)

// Why the buttons' states are brought up to date.
enum TwwUpdateCause { usDataChanged, usEditingChanged, usActiveChanged, usOther };
Q_ENUM_NS(TwwUpdateCause)

enum TwwNavOption { noConfirmDelete, noUseInternationalText };
Q_ENUM_NS(TwwNavOption)

// What follows what: the navigator the buttons' extent, the buttons the navigator's, or neither.
enum TwwNavAutoSizeStyle { asSizeNavigator, asSizeNavButtons, asNone };
Q_ENUM_NS(TwwNavAutoSizeStyle)

enum TwwNavLayout { nlHorizontal, nlVertical };
Q_ENUM_NS(TwwNavLayout)

}  // namespace wwnav

using wwnav::TwwNavButtonStyle;
using enum wwnav::TwwNavButtonStyle;
using wwnav::TwwUpdateCause;
using enum wwnav::TwwUpdateCause;
using wwnav::TwwNavOption;
using enum wwnav::TwwNavOption;
using wwnav::TwwNavAutoSizeStyle;
using enum wwnav::TwwNavAutoSizeStyle;
using wwnav::TwwNavLayout;
using enum wwnav::TwwNavLayout;

using TwwNavOptions = ui::SetOf<TwwNavOption>;
using TwwNavButtonNavStylesEx = ui::SetOf<TwwNavButtonStyle>;

// The style's name without "nbs" ("First", "SearchDialog", "Custom").
QString NavButtonStyleName(TwwNavButtonStyle style);
inline bool IsDialogStyle(TwwNavButtonStyle style) { return style >= nbsFilterDialog && style <= nbsSearchDialog; }
