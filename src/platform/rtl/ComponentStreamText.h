// The text form of a component stream ("object Name: TClass" ... "end") and its conversion from and to the
// binary form.
#pragma once

#include "platform/rtl/Streams.h"

// Reads one binary object record ("TPF0" first) from the input's position and appends its text. Numbers use
// "." whatever the locale. A malformed record raises EReadError.
void ObjectBinaryToText(TStream& input, TStream& output);

// Reads one object in text form from the input's position and appends its binary record, "TPF0" first.
// A malformed text raises EParserError naming the line.
void ObjectTextToBinary(TStream& input, TStream& output);

// The same over bytes in memory.
QByteArray ObjectBinaryToText(const QByteArray& binary);
QByteArray ObjectTextToBinary(const QByteArray& text);
