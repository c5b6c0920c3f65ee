// The print dialog's pictures of collated and uncollated copies: the engine dialogs' pictures under the names the
// print engine's dialog uses.
#pragma once

#include "reportengine/dialogs/ppMetaBitmap.h"

using TDvMetaBitmap = TppMetaBitmap;

class TCollatedBitmap : public TppCollationBitmap {};
class TNonCollatedBitmap : public TppNonCollationBitmap {};
