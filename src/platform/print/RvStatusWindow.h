// The small window that tells which page a job is generating or printing.
#pragma once

#include "platform/ui/Form.h"

class TLabel;

namespace prn {

class RvStatusWindow : public TForm {
public:
    explicit RvStatusWindow(const QString& caption);
    // The format with %p replaced by the page number, shown at once.
    void ShowPage(const QString& format, int page);
    QString Text() const;

private:
    TLabel* label_;
};

}  // namespace prn
