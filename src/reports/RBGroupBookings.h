// TRBGroupBookingsForm: the rows of the group booking window's list, with their status column when the window
// lists the results of a repeat booking.
#pragma once

#include "reports/RBListRows.h"

class TRBGroupBookingsForm : public TRBListRowsForm {
public:
    TRBGroupBookingsForm();

    void SetShowStatus(bool show);

    TppLabel* StatusLabel = nullptr;
    TppDBMemo* StatusMemo = nullptr;
};
