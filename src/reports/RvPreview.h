// TRvPreview: the size, state and zoom of the last report preview, kept in the registry and carried from one
// preview to the next; its OverridePreview puts the program's preview window in place of the print engine's.
#pragma once

#include "platform/print/RvSystem.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/WindowState.h"

// Codes of LastZoom.
enum TPreviewZoomCode { pzWholePage = 1, pzPageWidth = 2, pzActualSize = 3, pzPercent = 4 };

class TRvPreview {
public:
    // Defaults: whole page, normal, two thirds of the screen's available size (at most 1024 x 768).
    TRvPreview();

    int LastZoom = pzWholePage;
    double ZoomFactor = 0;
    TWindowState WindowState = wsNormal;
    int Height = 0;
    int Width = 0;
    bool PrintCollate = false;

    // Reads the values of the key, read-only; a missing key or value, or one of another type, reads as its
    // default.
    void LoadFromRegistry(HKEY root, const QString& key);
    // Writes all six values, creating the key; nothing when it cannot be opened.
    void SaveToRegistry(HKEY root, const QString& key) const;

    // The report system's OverridePreview handler: create, show, wait and free the preview window.
    void OverridePreview(TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form);
};
