// The maintenance dialogs' header rows.
#include "admin/DialogHeader.h"

namespace admin {

// Builds a 76-pixel white panel with the title and description, then the note memo 8 pixels below
// it, placed directly on the form. For a formWidth of 400, the title is 368 wide at x 16, the
// description 352 wide at x 32, and the memo 368 wide; noteHeight sets the memo's height.
std::vector<ui::ControlRow> HeaderRows(int formWidth, const QString& title, const QString& description,
                                       const QString& note, int noteHeight, const ui::ControlName& noteName) {
    return {
        {"TopPanel", "TPanel", "", 0, 0, formWidth, 76, "", "Color=clWhite; BevelOuter=bvNone"},
        {"TitleLabel", "TLabel", "TopPanel", 16, 8, formWidth - 32, 22, title, "AutoSize=False; Font.Style=fsBold"},
        {"DescriptionLabel", "TLabel", "TopPanel", 32, 32, formWidth - 48, 40, description,
         "AutoSize=False; WordWrap=True"},
        {noteName, "TMemo", "", 16, 84, formWidth - 32, noteHeight, note,
         "ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone"},
    };
}

}  // namespace admin
