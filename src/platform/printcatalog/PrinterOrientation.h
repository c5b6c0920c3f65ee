// Which way round a page goes through the printer.
#pragma once

enum TPrinterOrientation { poPortrait, poLandscape };
