// Reads routines from the ELF symbol table and lines from the DWARF line programs (versions 2 to 5). Every
// offset and length is checked against the file: a damaged or foreign file yields fewer entries, never a crash.
#include "diagnostics/DebugInfo.h"

#include <elf.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace diagnostics {
namespace {

// A bounded reader over one section of the mapped file.
class Reader {
public:
    // Every read checks the bytes left first; a failed read clears ok_ for good and returns zero
    // or an empty string, so callers can read a whole header and test Ok() once at the end.
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    // Also true once a read has failed, which is what ends the loop over units in
    // TDebugInfo::Read.
    bool AtEnd() const { return !ok_ || pos_ >= size_; }
    std::size_t Pos() const { return pos_; }
    // A position past the end marks the reader as failed but is still stored, and Seek(SIZE_MAX)
    // is how ReadForm gives up a unit; seeking to exactly size_ is allowed and only makes AtEnd
    // true.
    void Seek(std::size_t pos) {
        if (pos > size_) ok_ = false;
        pos_ = pos;
    }
    void Skip(std::uint64_t count) {
        // The room left is taken as size_ - min(pos_, size_), so it cannot wrap below zero when a
        // failed Seek has left pos_ beyond the end; on failure pos_ is parked at size_.
        if (count > size_ - std::min(pos_, size_)) ok_ = false;
        pos_ = ok_ ? pos_ + count : size_;
    }

    template <class T>
    T Fixed() {
        T value{};
        // ok_ is tested first because a failed Seek may leave pos_ beyond size_, and size_ - pos_
        // would then wrap to a huge value.
        if (!ok_ || size_ - pos_ < sizeof(T)) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }
    // Only the widths 1, 2, 4 and 8 are read; any other width, such as an address size of 3 from a
    // version 5 header, fails the reader.
    std::uint64_t Unsigned(int bytes) {
        switch (bytes) {
            case 1: return Fixed<std::uint8_t>();
            case 2: return Fixed<std::uint16_t>();
            case 4: return Fixed<std::uint32_t>();
            case 8: return Fixed<std::uint64_t>();
            default: ok_ = false; return 0;
        }
    }
    // Unsigned LEB128 holds seven bits per byte, low group first, with the high bit set while more
    // bytes follow. Example: bytes E5 8E 26 give 101 + (14 << 7) + (38 << 14) = 101 + 1792 +
    // 622592 = 624485. Groups past bit 63 are read but dropped.
    std::uint64_t Uleb() {
        std::uint64_t value = 0;
        for (int shift = 0; ok_; shift += 7) {
            auto byte = Fixed<std::uint8_t>();
            if (shift < 64) value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    }
    // Signed LEB128 is read like Uleb, then bit 6 of the last byte extends the sign. Example: the
    // single byte 7F gives 127 with shift 7, and since 0x40 is set, -(1 << 7) is or-ed in, which
    // gives -1.
    std::int64_t Sleb() {
        std::int64_t value = 0;
        int shift = 0;
        std::uint8_t byte = 0;
        do {
            byte = Fixed<std::uint8_t>();
            if (shift < 64) value |= std::int64_t(byte & 0x7f) << shift;
            shift += 7;
        } while (ok_ && (byte & 0x80));
        if (shift < 64 && (byte & 0x40)) value |= -(std::int64_t(1) << shift);
        return value;
    }
    // The string must end with a zero inside the section; otherwise the reader fails and "" comes
    // back. The pointer points into the file mapping made in Read, which is why names are copied
    // into QString or QByteArray.
    const char* String() {
        const void* end = ok_ && pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (!end) {
            ok_ = false;
            return "";
        }
        const char* text = reinterpret_cast<const char*>(data_ + pos_);
        pos_ = static_cast<const unsigned char*>(end) - data_ + 1;
        return text;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// A view of one section's bytes; the default empty view stands for a missing or unusable section,
// in which every reader finds nothing.
struct Section {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// An offset at or past the end, or a string with no zero before the section ends, gives "" instead
// of a pointer that runs off the section.
const char* StringAt(const Section& section, std::uint64_t offset) {
    if (offset >= section.size) return "";
    const void* end = std::memchr(section.data + offset, 0, section.size - offset);
    return end ? reinterpret_cast<const char*>(section.data + offset) : "";
}

// Keeps the part after the last slash; a path with no slash is returned whole.
QString BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return QString::fromUtf8(slash ? slash + 1 : path);
}

// One row of a line program: file is the unit's file number until Read turns out-of-range numbers
// into SIZE_MAX, and end marks the row that closes a sequence, whose address is one past its last
// byte.
struct Row {
    std::uint64_t address;
    std::uint64_t file;
    int line;
    bool end;
};

// DWARF constants used here.
enum : unsigned {
    // Values from the DWARF standard: the standard opcodes run from 1 to 9 in this order, and
    // extended opcodes, content types and forms are listed only as far as this file uses them.
    DW_LNS_copy = 1,
    DW_LNS_advance_pc,
    DW_LNS_advance_line,
    DW_LNS_set_file,
    DW_LNS_set_column,
    DW_LNS_negate_stmt,
    DW_LNS_set_basic_block,
    DW_LNS_const_add_pc,
    DW_LNS_fixed_advance_pc,
    DW_LNE_end_sequence = 1,
    DW_LNE_set_address = 2,
    DW_LNE_define_file = 3,
    DW_LNCT_path = 1,
    DW_FORM_block = 0x09,
    DW_FORM_data1 = 0x0b,
    DW_FORM_data2 = 0x05,
    DW_FORM_data4 = 0x06,
    DW_FORM_data8 = 0x07,
    DW_FORM_data16 = 0x1e,
    DW_FORM_string = 0x08,
    DW_FORM_strp = 0x0e,
    DW_FORM_udata = 0x0f,
    DW_FORM_line_strp = 0x1f,
    DW_FORM_sdata = 0x0d,
    DW_FORM_block1 = 0x0a,
    DW_FORM_block2 = 0x03,
    DW_FORM_block4 = 0x04,
    DW_FORM_strx1 = 0x25,
    DW_FORM_strx2 = 0x26,
    DW_FORM_strx4 = 0x28,
};

// Reads one attribute of a version 5 entry; its text when it is one.
std::optional<QByteArray> ReadForm(Reader& reader, std::uint64_t form, bool offset64, const Section& str,
                                   const Section& lineStr) {
    // strp and line_strp offsets are four bytes wide in 32-bit DWARF and eight in 64-bit DWARF.
    const int offsetSize = offset64 ? 8 : 4;
    switch (form) {
        case DW_FORM_string: return QByteArray(reader.String());
        case DW_FORM_strp: return QByteArray(StringAt(str, reader.Unsigned(offsetSize)));
        case DW_FORM_line_strp: return QByteArray(StringAt(lineStr, reader.Unsigned(offsetSize)));
        // Callers use only text, so numbers and blocks are read past and their values dropped; the
        // strx forms are only skipped, so a path given that way comes out empty.
        case DW_FORM_udata: reader.Uleb(); return std::nullopt;
        case DW_FORM_sdata: reader.Sleb(); return std::nullopt;
        case DW_FORM_data1:
        case DW_FORM_strx1: reader.Skip(1); return std::nullopt;
        case DW_FORM_data2:
        case DW_FORM_strx2: reader.Skip(2); return std::nullopt;
        case DW_FORM_data4:
        case DW_FORM_strx4: reader.Skip(4); return std::nullopt;
        case DW_FORM_data8: reader.Skip(8); return std::nullopt;
        case DW_FORM_data16: reader.Skip(16); return std::nullopt;
        case DW_FORM_block: reader.Skip(reader.Uleb()); return std::nullopt;
        case DW_FORM_block1: reader.Skip(reader.Unsigned(1)); return std::nullopt;
        case DW_FORM_block2: reader.Skip(reader.Unsigned(2)); return std::nullopt;
        case DW_FORM_block4: reader.Skip(reader.Unsigned(4)); return std::nullopt;
        // Without a form's size the rest of the entry cannot be located, so the reader is failed
        // through Seek(SIZE_MAX).
        default: reader.Seek(SIZE_MAX); return std::nullopt;  // unknown: the unit is given up
    }
}

// The file names of a version 5 header, numbered from 0.
bool ReadEntries5(Reader& reader, bool offset64, const Section& str, const Section& lineStr,
                  std::vector<QByteArray>* names) {
    // A version 5 table first lists (content type, form) pairs, then a count of entries, each laid
    // out by those pairs. Only the DW_LNCT_path value is kept, and a null names reads the table
    // just to move past it.
    const auto formatCount = reader.Fixed<std::uint8_t>();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> formats;
    for (int i = 0; i < formatCount && reader.Ok(); ++i) {
        auto type = reader.Uleb();
        formats.emplace_back(type, reader.Uleb());
    }
    const std::uint64_t count = reader.Uleb();
    for (std::uint64_t i = 0; i < count && reader.Ok(); ++i) {
        QByteArray path;
        for (const auto& [type, form] : formats) {
            auto text = ReadForm(reader, form, offset64, str, lineStr);
            if (type == DW_LNCT_path && text) path = *text;
        }
        // An entry with no path still takes its slot, so file numbers keep matching positions in
        // the vector.
        if (names) names->push_back(path);
    }
    return reader.Ok();
}

// Runs one unit's line program; rows of sequences that start at address 0 (code the linker dropped) are left out.
void ReadLineUnit(Reader& reader, const Section& str, const Section& lineStr, std::vector<QByteArray>& files,
                  std::vector<Row>& rows) {
    // A 32-bit length of 0xffffffff announces 64-bit DWARF: an eight-byte length follows, and
    // header offsets are eight bytes wide.
    std::uint64_t length = reader.Fixed<std::uint32_t>();
    const bool offset64 = length == 0xffffffffu;
    if (offset64) length = reader.Fixed<std::uint64_t>();
    // unitEnd is measured from just after the length field, so it is known even when the header
    // below cannot be read, and each early exit seeks there.
    const std::size_t unitEnd = reader.Pos() + length;
    const auto version = reader.Fixed<std::uint16_t>();
    if (!reader.Ok() || version < 2 || version > 5) {
        reader.Seek(unitEnd);
        return;
    }
    // Before version 5 the header gives no address size; eight matches the 64-bit ELF files that
    // Read accepts.
    int addressSize = 8;
    if (version >= 5) {
        addressSize = reader.Fixed<std::uint8_t>();
        reader.Skip(1);  // segment selector size
    }
    // The header length counts from just after itself to the first opcode, so programStart allows
    // header fields this code does not read to be skipped.
    const std::uint64_t headerLength = reader.Unsigned(offset64 ? 8 : 4);
    const std::size_t programStart = reader.Pos() + headerLength;
    const int minInstruction = reader.Fixed<std::uint8_t>();
    if (version >= 4) reader.Skip(1);  // operations per instruction
    reader.Skip(1);                    // whether rows begin statements
    const auto lineBase = reader.Fixed<std::int8_t>();
    const int lineRange = reader.Fixed<std::uint8_t>();
    const int opcodeBase = reader.Fixed<std::uint8_t>();
    std::vector<std::uint8_t> opcodeLengths;
    // Operand counts for standard opcodes 1 to opcodeBase - 1, used to step over opcodes this code
    // does not handle.
    for (int i = 1; i < opcodeBase; ++i) opcodeLengths.push_back(reader.Fixed<std::uint8_t>());
    // File numbers belong to one unit, so the table is rebuilt for each unit.
    files.clear();
    if (version >= 5) {
        ReadEntries5(reader, offset64, str, lineStr, nullptr);  // directories
        ReadEntries5(reader, offset64, str, lineStr, &files);
    } else {
        // Versions 2 to 4 list include directories as strings ended by an empty one; they are only
        // skipped.
        while (reader.Ok() && *reader.String()) {
        }
        // The placeholder at index 0 makes file number 1 the first listed name.
        files.emplace_back();  // file numbers start at 1
        while (reader.Ok()) {
            const char* name = reader.String();
            if (!*name) break;
            // Directory index, modification time and length, none of them kept.
            reader.Uleb();
            reader.Uleb();
            reader.Uleb();
            files.emplace_back(name);
        }
    }
    // A lineRange of 0 would divide by zero in the special opcodes below, and a program start past
    // the unit's end means a bad header, so the unit is skipped.
    if (!reader.Ok() || lineRange == 0 || unitEnd < programStart) {
        reader.Seek(unitEnd);
        return;
    }
    reader.Seek(programStart);

    std::uint64_t address = 0, file = 1;
    int line = 1;
    std::size_t firstOfSequence = rows.size();
    auto emit = [&](bool end) { rows.push_back(Row{address, file, line, end}); };
    // Closes a sequence: adds the end row, removes the whole sequence again if it begins at
    // address 0, and resets the registers for the next sequence.
    auto endSequence = [&] {
        emit(true);
        if (rows[firstOfSequence].address == 0) rows.resize(firstOfSequence);
        firstOfSequence = rows.size();
        address = 0, file = 1, line = 1;
    };
    while (reader.Ok() && reader.Pos() < unitEnd) {
        const auto opcode = reader.Fixed<std::uint8_t>();
        // A special opcode advances both address and line in one byte and adds a row. Example with
        // opcodeBase 13, lineBase -5, lineRange 14 and minInstruction 1: opcode 75 gives adjusted
        // 62, so the address grows by 62 / 14 = 4 and the line by -5 + 62 % 14 = 1.
        if (opcode >= opcodeBase) {
            const int adjusted = opcode - opcodeBase;
            address += std::uint64_t(adjusted / lineRange) * minInstruction;
            line += lineBase + adjusted % lineRange;
            emit(false);
            continue;
        }
        switch (opcode) {
            case 0: {
                // An extended opcode is a length, then the sub-opcode and its operands; Seek(next)
                // lands after them whatever was read, so unknown sub-opcodes are passed over, and
                // a length of 0 carries nothing.
                const std::uint64_t size = reader.Uleb();
                const std::size_t next = reader.Pos() + size;
                if (size == 0) break;
                const auto sub = reader.Fixed<std::uint8_t>();
                if (sub == DW_LNE_end_sequence) endSequence();
                // The width comes from the header: eight bytes unless a version 5 header gave
                // another size.
                if (sub == DW_LNE_set_address) address = reader.Unsigned(addressSize);
                if (sub == DW_LNE_define_file) files.emplace_back(reader.String());
                reader.Seek(next);
                break;
            }
            case DW_LNS_copy: emit(false); break;
            case DW_LNS_advance_pc: address += reader.Uleb() * minInstruction; break;
            case DW_LNS_advance_line: line += static_cast<int>(reader.Sleb()); break;
            case DW_LNS_set_file: file = reader.Uleb(); break;
            case DW_LNS_set_column: reader.Uleb(); break;
            // Advances the address as special opcode 255 would, without adding a row; with
            // opcodeBase 13 and lineRange 14 that is 242 / 14 = 17 instruction lengths.
            case DW_LNS_const_add_pc: address += std::uint64_t((255 - opcodeBase) / lineRange) * minInstruction; break;
            // The only advance not scaled by minInstruction: a plain two-byte operand.
            case DW_LNS_fixed_advance_pc: address += reader.Fixed<std::uint16_t>(); break;
            case DW_LNS_negate_stmt:
            case DW_LNS_set_basic_block: break;
            // The opcode here lies between 10 and opcodeBase - 1, so opcodeLengths holds its
            // operand count.
            default:
                for (int i = 0; i < opcodeLengths[opcode - 1]; ++i) reader.Uleb();
        }
    }
    // An unfinished sequence is not trusted.
    rows.resize(firstOfSequence);
    // Moves to the unit's declared end, so a program that stops early does not shift where the
    // next unit is read.
    reader.Seek(unitEnd);
}

}  // namespace

// Clears what an earlier call read, so after a failure below the lookups find nothing instead of
// old data. Sections are found by name, function symbols become routines, and each unit's rows
// become runs of addresses from one file; both lists are sorted for the binary searches in the
// Find methods.
void TDebugInfo::Read(const QString& fileName) {
    units_.clear();
    routines_.clear();
    codeStart_ = 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return;
    const qint64 fileSize = file.size();
    const unsigned char* data = file.map(0, fileSize);
    // A file that cannot be mapped, or is smaller than the ELF header, yields empty tables.
    if (!data || fileSize < qint64(sizeof(Elf64_Ehdr))) return;
    const auto* elf = reinterpret_cast<const Elf64_Ehdr*>(data);
    // Only 64-bit ELF is read, and the magic and class bytes are checked before any other header
    // field is used.
    if (std::memcmp(elf->e_ident, ELFMAG, SELFMAG) != 0 || elf->e_ident[EI_CLASS] != ELFCLASS64) return;
    // The section header table must fit inside the file and the name table's index must be one of
    // its entries; the division keeps the size test from overflowing.
    if (elf->e_shentsize != sizeof(Elf64_Shdr) || elf->e_shoff > std::uint64_t(fileSize) ||
        elf->e_shnum > (fileSize - elf->e_shoff) / sizeof(Elf64_Shdr) || elf->e_shstrndx >= elf->e_shnum)
        return;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(data + elf->e_shoff);
    // SHT_NOBITS sections have no bytes in the file, and compressed sections are not unpacked
    // here, so both count as absent, as does any section that reaches past the end of the file.
    auto contents = [&](const Elf64_Shdr& header) {
        if (header.sh_type == SHT_NOBITS || (header.sh_flags & SHF_COMPRESSED) ||
            header.sh_offset > std::uint64_t(fileSize) || header.sh_size > std::uint64_t(fileSize) - header.sh_offset)
            return Section{};
        return Section{data + header.sh_offset, header.sh_size};
    };
    const Section names = contents(sections[elf->e_shstrndx]);
    Section symtab, strtab, line, str, lineStr;
    for (int i = 0; i < elf->e_shnum; ++i) {
        const char* name = StringAt(names, sections[i].sh_name);
        if (std::strcmp(name, ".text") == 0) codeStart_ = sections[i].sh_addr;
        if (std::strcmp(name, ".debug_line") == 0) line = contents(sections[i]);
        if (std::strcmp(name, ".debug_str") == 0) str = contents(sections[i]);
        if (std::strcmp(name, ".debug_line_str") == 0) lineStr = contents(sections[i]);
        // sh_link of a symbol table names its string table; when there are several symbol tables,
        // the last one found is used.
        if (sections[i].sh_type == SHT_SYMTAB && sections[i].sh_link < elf->e_shnum) {
            symtab = contents(sections[i]);
            strtab = contents(sections[sections[i].sh_link]);
        }
    }

    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symtab.size; offset += sizeof(Elf64_Sym)) {
        Elf64_Sym symbol;
        std::memcpy(&symbol, symtab.data + offset, sizeof symbol);
        // Only function symbols with a size and a non-zero address become routines. EndAddress is
        // inclusive: a start of 0x1000 with size 0x20 ends at 0x101f.
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0 || symbol.st_value == 0) continue;
        routines_.push_back(TRoutineDebugInfos{QString::fromUtf8(StringAt(strtab, symbol.st_name)), symbol.st_value,
                                               symbol.st_value + symbol.st_size - 1});
    }
    // Sorted by start so that FindRoutine can use upper_bound.
    std::sort(routines_.begin(), routines_.end(),
              [](const auto& a, const auto& b) { return a.StartAddress < b.StartAddress; });

    std::vector<Row> rows;
    Reader reader(line.data, line.size);
    std::vector<QByteArray> files;
    // Reads units until the section ends or a read fails.
    while (!reader.AtEnd()) {
        const std::size_t before = rows.size();
        ReadLineUnit(reader, str, lineStr, files, rows);
        // File numbers become names while this unit's file table is at hand.
        for (std::size_t i = before; i < rows.size(); ++i)
            rows[i].file = rows[i].file < files.size() ? rows[i].file : SIZE_MAX;
        // Splits this unit's rows into runs: a run starts at each sequence start and at each
        // change of file, and the run before it ends one byte below the new run's first address. A
        // sequence's end row sets its last run to end one below the end row's address, which is
        // one past the sequence's code.
        for (std::size_t i = before, sequence = before; i < rows.size(); ++i) {
            const Row& row = rows[i];
            if (row.end) {
                // sequence < i means the sequence had rows, so units_.back() is its last run; an
                // end row with nothing before it changes no unit.
                if (!units_.empty() && sequence < i) units_.back().LastAddress = row.address - 1;
                sequence = i + 1;
                continue;
            }
            // Out-of-range file numbers show as "?"; one file can produce many units, one per run.
            const QString name = row.file == SIZE_MAX ? QStringLiteral("?") : BaseName(files[row.file].constData());
            if (i == sequence || rows[i - 1].file != row.file) {
                if (i != sequence && !units_.empty()) units_.back().LastAddress = row.address - 1;
                units_.push_back(TUnitDebugInfos{name, {}, row.address});
            }
            units_.back().Lines.push_back(TAddressToLine{row.address, row.line});
            // Keeps LastAddress at the highest row address seen in the run.
            units_.back().LastAddress = std::max(units_.back().LastAddress, row.address);
        }
        rows.clear();
    }
    // Every unit received a line when it was made, so front() exists; the stable sort keeps units
    // with equal starts in reading order for FindUnit's search.
    std::stable_sort(units_.begin(), units_.end(),
                     [](const auto& a, const auto& b) { return a.Lines.front().Address < b.Lines.front().Address; });
}

// upper_bound finds the first unit starting above the address, and the unit before it is the only
// candidate. Example: with units starting at 0x1000 (last 0x10ff) and 0x2000, address 0x1800 picks
// the first unit, fails the LastAddress test and gives nullptr.
const TUnitDebugInfos* TDebugInfo::FindUnit(std::uint64_t address) const {
    auto after = std::upper_bound(units_.begin(), units_.end(), address,
                                  [](std::uint64_t a, const auto& unit) { return a < unit.Lines.front().Address; });
    if (after == units_.begin()) return nullptr;
    const TUnitDebugInfos& unit = *(after - 1);
    return address <= unit.LastAddress ? &unit : nullptr;
}

// The same search over routines, bounded by the inclusive EndAddress.
const TRoutineDebugInfos* TDebugInfo::FindRoutine(std::uint64_t address) const {
    auto after = std::upper_bound(routines_.begin(), routines_.end(), address,
                                  [](std::uint64_t a, const auto& routine) { return a < routine.StartAddress; });
    if (after == routines_.begin()) return nullptr;
    const TRoutineDebugInfos& routine = *(after - 1);
    return address <= routine.EndAddress ? &routine : nullptr;
}

// Returns the line of the last entry at or below the address, using upper_bound, which needs Lines
// in ascending address order; an address below the first entry gives 0.
int TDebugInfo::FindLine(const TUnitDebugInfos& unit, std::uint64_t address) {
    auto after = std::upper_bound(unit.Lines.begin(), unit.Lines.end(), address,
                                  [](std::uint64_t a, const TAddressToLine& entry) { return a < entry.Address; });
    return after == unit.Lines.begin() ? 0 : (after - 1)->Line;
}

}  // namespace diagnostics
