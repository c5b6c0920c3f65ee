// A booking's message handed to the desktop's mail program.
#include "booking/BookingCommands.h"

#include "core/mail/DvMapi.h"

namespace booking {

// Returns the result of SendMail. The connection's message is reused, so its recipient list is
// cleared first.
bool SendThroughMailProgram(TDvMapiConnection& connection, const MapiMessage& message) {
    TDvMapiMessage& m = connection.Message;
    m.Recipients.Clear();
    // Copies the recipients of one class in their original order, each with an empty name. To
    // recipients are added before Bcc ones, and other classes are not copied.
    const auto add = [&m, &message](MapiMessage::RecipientClass recipientClass) {
        for (const MapiMessage::Recipient& recipient : message.Recipients)
            if (recipient.Class == recipientClass) m.Recipients.Add(recipient.Class, QString(), recipient.Address);
    };
    add(MapiMessage::To);
    m.OriginatorName = message.OriginatorName;
    m.OriginatorAddress = message.OriginatorAddress;
    m.ReplyTo = message.ReplyTo;
    add(MapiMessage::Bcc);
    m.Subject = message.Subject;
    m.NoteText = message.Body;
    return connection.SendMail(true);
}

}  // namespace booking
