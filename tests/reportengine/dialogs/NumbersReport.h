// A list report of numbered records ("Page n of m" in its header and footer, one number a detail band) for the
// tests that print it through the dialogs. It is built in a file of its own: the report's headers and the
// windows' cannot meet in one file.
#pragma once

#include <memory>

class TppProducer;
class NumbersReportFixture;

class NumbersReport {
public:
    explicit NumbersReport(int records);
    ~NumbersReport();

    TppProducer& Producer() const;
    int PageCount() const;
    // A report without data then shows the no-data dialog, on a blank page.
    void ShowNoDataDialog();

private:
    std::unique_ptr<NumbersReportFixture> fixture_;
};
