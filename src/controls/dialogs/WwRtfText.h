// Rich text as the plain text a user reads in it, for searches that compare texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTextDocument;

// The text of the RTF, read through the document (made on first use and kept by the caller for the next one).
// Bytes that do not start as RTF are read as plain text; a damaged stream gives what could be read of it.
QString RtfToPlainText(const QByteArray& rtf, std::unique_ptr<QTextDocument>& document);
