// Makes text search available for as long as it lives: the engine, the highlighters of text and rich text, the
// toolbox, the preview's search toolbar and the settings dialog.
#pragma once

class TppTextSearchRegistration {
public:
    TppTextSearchRegistration();
    ~TppTextSearchRegistration();
    TppTextSearchRegistration(const TppTextSearchRegistration&) = delete;
    TppTextSearchRegistration& operator=(const TppTextSearchRegistration&) = delete;
};
