// PackedWriter, PackedReader and RecordPacking: a list's records written compactly into bytes and read back
// whole, so that records out of use can be kept in a fraction of their memory rather than read from the database
// again. A record type packs when RecordPacking is specialised for it: one list of its fields serves both ways.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <type_traits>

namespace layout_rows {

class PackedWriter {
public:
    explicit PackedWriter(QByteArray& bytes) : bytes_(bytes) {}

    template <class... Fields>
    void operator()(const Fields&... fields) {
        (Put(fields), ...);
    }

    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Put(T value) { bytes_.append(reinterpret_cast<const char*>(&value), sizeof value); }
    // Texts as UTF-8; a null text stays null, apart from an empty one.
    void Put(const QString& text) {
        if (text.isNull()) {
            PutSize(0);
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        PutSize(static_cast<size_t>(utf8.size()) + 1);
        bytes_.append(utf8);
    }

private:
    void PutSize(size_t size) {
        for (; size >= 0x80; size >>= 7) bytes_.append(static_cast<char>((size & 0x7f) | 0x80));
        bytes_.append(static_cast<char>(size));
    }

    QByteArray& bytes_;
};

// Reads back what a PackedWriter wrote, in the same order.
class PackedReader {
public:
    explicit PackedReader(QByteArrayView bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool AtEnd() const { return at_ >= end_; }

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Take(fields), ...);
    }

    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Take(T& value) {
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
    }
    void Take(QString& text) {
        const size_t size = TakeSize();
        if (size == 0) {
            text = QString();
            return;
        }
        text = size == 1 ? QStringLiteral("") : QString::fromUtf8(at_, static_cast<qsizetype>(size - 1));
        at_ += size - 1;
    }

private:
    size_t TakeSize() {
        size_t size = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at_++);
            size |= static_cast<size_t>(byte & 0x7f) << shift;
            if (byte < 0x80) return size;
        }
    }

    const char* at_;
    const char* end_;
};

// Specialised for a record type with Fields(io, record), which hands every field of the record to io in one call:
// io is a PackedWriter with a const record, a PackedReader with one to fill.
template <class Record>
struct RecordPacking {
    static constexpr bool kPacks = false;
};

}  // namespace layout_rows
