// Reading a compiled filter expression block into a Jet SQL condition; every offset and size is checked first.
#include "platform/db/DesktopFilterBlock.h"

#include <QtEndian>
#include <cstring>

namespace db::desktop {
namespace {

// The header is five little-endian 16-bit words: version, bytes used, node count, node area offset
// and pool offset.
constexpr int kHeaderSize = 10;
// Each node slot holds a 32-bit class, a 32-bit code and three 16-bit operands.
constexpr int kSlotSize = 14;

// Jet's days before 30 December 1899 counted from 1 January of year 1 as day 1.
constexpr double kDateDelta = 693594.0;
constexpr double kMsPerDay = 86400000.0;

class BlockReader {
public:
    BlockReader(const QByteArray& block, const QStringList& columns, const QString& prefix, QVariantHash& binds)
        : block_(block), columns_(columns), prefix_(prefix), binds_(binds) {}

    Result Read(QString& condition) {
        if (block_.size() < kHeaderSize) return kErrInvalidBlock;
        const int version = U16(0);
        const int used = U16(2);
        count_ = U16(4);
        nodeArea_ = U16(6);
        pool_ = U16(8);
        // The layout is fixed: the nodes sit straight after the header and the pool straight after
        // the nodes, e.g. 3 nodes put the pool at 10 + 42 = 52. used must cover the pool and lie
        // within the block, so every slot read below stays in bounds.
        if (version != 1 || count_ == 0 || nodeArea_ != kHeaderSize || pool_ != nodeArea_ + kSlotSize * count_ ||
            used < pool_ || used > block_.size())
            return kErrInvalidBlock;
        poolEnd_ = used;
        // The root is the node at slot offset 0.
        return Node(0, 0, condition);
    }

private:
    quint16 U16(int at) const { return qFromLittleEndian<quint16>(block_.constData() + at); }
    quint32 U32(int at) const { return qFromLittleEndian<quint32>(block_.constData() + at); }

    // The bytes [at, at + size) of the literal pool; false when they lie outside it.
    bool Literal(int offset, int size, const char*& data) const {
        // Offsets count from the pool start, and the sum is taken in 64 bits so it cannot wrap.
        const qint64 at = qint64(pool_) + offset;
        if (offset < 0 || size < 0 || at + size > poolEnd_) return false;
        data = block_.constData() + at;
        return true;
    }

    // A zero-terminated text of the pool.
    bool PoolText(int offset, QByteArray& text) const {
        const char* data = nullptr;
        // A size of 0 only checks that the start lies within the pool.
        if (!Literal(offset, 0, data)) return false;
        const qint64 left = poolEnd_ - (qint64(pool_) + offset);
        // The terminator must lie within the pool; a start exactly at the pool's end finds nothing
        // and fails.
        const void* end = std::memchr(data, 0, size_t(left));
        if (!end) return false;
        text = QByteArray(data, int(static_cast<const char*>(end) - data));
        return true;
    }

    // Slots lie after their parent, so the walk ends; depth is bounded for the store.
    Result Node(int slotOffset, int depth, QString& out) {
        // Too deep a tree is reported as unsupported, not as a malformed block.
        if (depth > kMaxFilterDepth) return kErrNotSupported;
        // Slot offsets are byte offsets from the node area and must be multiples of 14, e.g. 28 is
        // the third slot.
        if (slotOffset % kSlotSize != 0 || slotOffset / kSlotSize >= count_) return kErrInvalidBlock;
        const int at = nodeArea_ + slotOffset;
        const quint32 nodeClass = U32(at);
        const quint32 code = U32(at + 4);
        const int a = U16(at + 8), b = U16(at + 10), c = U16(at + 12);
        if (nodeClass == 2) {
            QString op;
            switch (code) {
                case 3: op = QStringLiteral("="); break;
                case 4: op = QStringLiteral("<>"); break;
                case 5: op = QStringLiteral(">"); break;
                case 6: op = QStringLiteral("<"); break;
                case 7: op = QStringLiteral(">="); break;
                case 8: op = QStringLiteral("<="); break;
                case 10: op = QStringLiteral("AND"); break;
                case 11: op = QStringLiteral("OR"); break;
                default: return kErrInvalidBlock;
            }
            // Children must lie after their parent, so every step moves forward through a bounded
            // number of slots and the walk ends.
            if (a <= slotOffset || b <= slotOffset) return kErrInvalidBlock;
            QString left, right;
            if (const Result r = Node(a, depth + 1, left)) return r;
            if (const Result r = Node(b, depth + 1, right)) return r;
            // Each binary node is parenthesised, e.g. ([Name] = :desktopFilter0_1).
            out = u'(' + left + u' ' + op + u' ' + right + u')';
            return kOk;
        }
        if (nodeClass == 4 && code == 13) {
            QByteArray name;
            // For a field node, the b operand is the pool offset of the name; a and c are not
            // read.
            if (!PoolText(b, name)) return kErrInvalidBlock;
            const QString field = FromNative(name);
            // The match ignores case, but the condition keeps the block's spelling of the name.
            if (!columns_.contains(field, Qt::CaseInsensitive)) return kErrUnknownField;
            out = u'[' + field + u']';
            return kOk;
        }
        // A constant's operands are its type, its size and its pool offset, in that order.
        if (nodeClass == 5 && code == 14) return Constant(a, b, c, out);
        return kErrInvalidBlock;
    }

    Result Constant(int type, int size, int offset, QString& out) {
        const char* data = nullptr;
        if (!Literal(offset, size, data)) return kErrInvalidBlock;
        QVariant value;
        switch (type) {
            case 1: {  // text, zero-terminated within its size
                // The size includes the terminator, and the text stops at the first zero byte,
                // which may come earlier.
                if (size < 1 || data[size - 1] != 0) return kErrInvalidBlock;
                value = FromNative(QByteArray(data, int(std::strlen(data))));
                break;
            }
            case 5:
                if (size != 2) return kErrInvalidBlock;
                value = qint64(qFromLittleEndian<qint16>(data));
                break;
            case 6:
                if (size != 4) return kErrInvalidBlock;
                value = qint64(qFromLittleEndian<qint32>(data));
                break;
            case 4:  // Boolean: all bits set is true, stored as Jet's -1
                if (size != 2) return kErrInvalidBlock;
                // Any nonzero value counts as true.
                value = qint64(qFromLittleEndian<quint16>(data) != 0 ? -1 : 0);
                break;
            case 7:
                if (size != 8) return kErrInvalidBlock;
                value = qFromLittleEndian<double>(data);
                break;
            case 8: {
                double number = 0;
                if (size != kBcdSize || BcdToDouble(QByteArray(data, size), number) != kOk) return kErrInvalidBlock;
                value = number;
                break;
            }
            case 2:  // date: a day number
                if (size != 4) return kErrInvalidBlock;
                // For example, day 693596 gives 2.0, which is 1 January 1900 in Jet's count from
                // 30 December 1899.
                value = double(qFromLittleEndian<qint32>(data)) - kDateDelta;
                break;
            case 10:  // time: milliseconds since midnight
                if (size != 4) return kErrInvalidBlock;
                // For example, 43200000 ms gives 0.5, which is noon.
                value = double(qFromLittleEndian<qint32>(data)) / kMsPerDay;
                break;
            case 11:  // date and time: day number times a day's milliseconds plus the time's
                if (size != 8) return kErrInvalidBlock;
                value = qFromLittleEndian<double>(data) / kMsPerDay - kDateDelta;
                break;
            default: return kErrInvalidBlock;
        }
        // binds_ is this reader's own hash, so names number from 1 in each block in walk order,
        // left operand before right, e.g. desktopFilter0_1 then desktopFilter0_2.
        const QString name = prefix_ + QString::number(binds_.size() + 1);
        binds_.insert(name, value);
        out = u':' + name;
        return kOk;
    }

    const QByteArray& block_;
    const QStringList& columns_;
    const QString& prefix_;
    QVariantHash& binds_;
    int count_ = 0;
    int nodeArea_ = 0;
    int pool_ = 0;
    int poolEnd_ = 0;
};

}  // namespace

Result FilterBlockToSql(const QByteArray& block, const QStringList& columns, const QString& paramPrefix,
                        QString& condition, QVariantHash& binds) {
    // The reader writes into a local hash and text, so on failure the caller's condition and binds
    // stay as they were.
    QVariantHash found;
    QString text;
    BlockReader reader(block, columns, paramPrefix, found);
    if (const Result r = reader.Read(text)) return r;
    condition = text;
    binds.insert(found);
    return kOk;
}

}  // namespace db::desktop
