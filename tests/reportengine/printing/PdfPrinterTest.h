// What the printing tests share: the test catalogue's printers writing PDF files into a folder of their own,
// through the real print driver, and the engine's printer list over them.
#pragma once

#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/ppPrintr.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <optional>

class PdfPrinterTest : public ::testing::Test {
protected:
    PdfPrinterTest() {
        catalog->SetOutputFolder(folder.path());
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    }

    QStringList Files() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // The first document printed on the default printer.
    QString Output() const { return QDir(folder.path()).filePath("Office Laser 1.pdf"); }

    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
};
