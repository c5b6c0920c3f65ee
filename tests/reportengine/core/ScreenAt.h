// A screen of another resolution than the default 96 pixels an inch, for the tests of what is measured in
// screen pixels; install it for a scope with rtl::ScopedService.
#pragma once

#include "platform/rtl/ScreenService.h"

class ScreenAt : public rtl::ScreenService {
public:
    explicit ScreenAt(int ppi) : ppi_(ppi) {}
    TCursor Cursor() const override { return crDefault; }
    void SetCursor(TCursor) override {}
    void RepaintMainForm() override {}
    int PixelsPerInch() const override { return ppi_; }

private:
    int ppi_;
};
