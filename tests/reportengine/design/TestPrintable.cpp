/*
 * Builds and frees label printables for the selection tests, keeping the engine's control header
 * out of them.
 */
#include "TestPrintable.h"

#include "reportengine/core/ppCtrls.h"

TppPrintable* NewTestPrintable(int mmWidth, int mmHeight) {
    auto* label = new TppLabel(nullptr);
    label->SetmmWidth(mmWidth);
    label->SetmmHeight(mmHeight);
    return label;
}

void FreeTestPrintable(TppPrintable* printable) { printable->Free(); }
