// Chunks of a stream-in: halving, line breaks, counting and the cut of a bounded load.
#include "controls/richedit/WwRichStreamChunks.h"

#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace controls {

QByteArray NormaliseLineBreaks(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool ReadRichChunk(RichReadState& state, char* buffer, int count, int& read) noexcept {
    read = 0;
    if (state.maxChunks > 0 && state.chunks >= state.maxChunks) return true;
    try {
        QByteArray upper(std::max(count / 2, 0), '\0');
        upper.truncate(state.stream->Read(upper.data(), upper.size()));
        QByteArray chunk;
        if (!upper.isEmpty()) {
            // A CR that ends a chunk is dropped: its LF may be the next chunk's first byte.
            if (upper.endsWith('\r')) upper.chop(1);
            chunk = NormaliseLineBreaks(upper);
        }
        if (state.maxChunks > 0) {
            ++state.chunks;
            if (state.chunks >= state.maxChunks) {
                // The last chunk closes the document at its first group after "\pard"; the byte count stays.
                const qsizetype pard = chunk.indexOf("\\pard");
                const qsizetype brace = pard >= 0 ? chunk.indexOf('{', pard) : -1;
                if (brace >= 0) {
                    chunk[brace] = '}';
                    if (brace + 1 < chunk.size()) chunk[brace + 1] = '\0';
                }
            }
        }
        read = int(std::min<qsizetype>(chunk.size(), count));
        if (read > 0) std::memcpy(buffer, chunk.constData(), size_t(read));
        if (state.maxChunks > 0) ++state.chunks;
        return true;
    } catch (...) {
        read = 0;
        return false;
    }
}

}  // namespace controls
