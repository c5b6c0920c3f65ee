// The picture-mask check the library's datasets run before a post.
#include "controls/dialogs/WwDataSet.h"

#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwValueChecks.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"

void ValidateFieldsWithMasks(TDataSet& dataSet, const TwwInvalidValueEvent& onInvalidValue) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = *dataSet.Fields()[i];
        QString mask;
        // autoFill and flag only receive values from the mask lookup; neither is read afterwards.
        bool autoFill = true, flag = true;
        GetFieldPictureMask(&dataSet, field.FieldName(), mask, autoFill, flag);
        // A field with no mask, or a read-only one, is skipped whatever its text holds.
        if (mask.isEmpty() || field.ReadOnly() || IsTextValidForMask(mask, field.AsString())) continue;
        // The field gets the focus before the handler runs and the error is raised, so the user
        // lands on the rejected value.
        dataSet.FocusField(field);
        if (onInvalidValue) onInvalidValue(dataSet, field);
        DatabaseError(TwwIntl::Global().UserMessages.PictureValidateError + field.DisplayLabel());
    }
}
