// A printable for the selection tests, made behind this header: the engine's font style names clash with the
// canvas's.
#pragma once

class TppPrintable;

// A label of the size in thousandths of a millimetre; freed with FreeTestPrintable.
TppPrintable* NewTestPrintable(int mmWidth, int mmHeight);
void FreeTestPrintable(TppPrintable* printable);
