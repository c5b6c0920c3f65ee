// TRBBookingListForm: the rows of the booking list dialog (the bookings of a month-view day), on Letter paper.
#pragma once

#include "reports/RBListRows.h"

class TRBBookingListForm : public TRBListRowsForm {
public:
    TRBBookingListForm();
};
