// The text search family's exception kinds below ESearchError: the engine's, the highlighters' and the toolbar's.
#pragma once

#include "reportengine/core/ppTypes.h"

TAVORIN_DECLARE_EXCEPTION(ESearchEngineError, ESearchError)
TAVORIN_DECLARE_EXCEPTION(ESearchHighlightError, ESearchError)
TAVORIN_DECLARE_EXCEPTION(ESearchPreviewError, ESearchError)
// Declared for completeness of the family; rich text highlighting reports through ESearchHighlightError.
TAVORIN_DECLARE_EXCEPTION(ERichTextHighlightError, ESearchError)
