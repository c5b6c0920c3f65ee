// The read callback of a rich edit's stream-in: each chunk is half the engine's buffer, its line breaks made CR LF;
// with a limit, chunks are counted twice each and the last one is closed at the first "{" after "\pard".
#pragma once

#include <QByteArray>

class TStream;

namespace controls {

struct RichReadState {
    TStream* stream = nullptr;
    int chunks = 0;
    // 0: no limit.
    int maxChunks = 0;
};

// Every CR LF, lone CR and lone LF becomes CR LF.
QByteArray NormaliseLineBreaks(const QByteArray& bytes);

// Fills buffer (count bytes) from the state's stream and sets read; false when reading failed.
bool ReadRichChunk(RichReadState& state, char* buffer, int count, int& read) noexcept;

}  // namespace controls
