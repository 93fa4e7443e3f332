/*
 * Builds each trace line as JSON text in one string buffer and hands the buffer to the file in
 * blocks. Begin opens the object, the Field overloads append to it and End closes it; Name and
 * Quoted take care of commas and escaping for all of them. Since End is where a full buffer is
 * written out, blocks normally break between lines. A failed write is remembered for good, and
 * later lines are then discarded.
 */
#include "app/automation/TraceWriter.h"

#include <array>
#include <charconv>

namespace crushlane {

namespace {
// Leaves room for one more long line (a log message) before the buffer would have to grow.
constexpr std::size_t FlushAt = TraceWriter::BufferSize - 8 * 1024;
}  // namespace

TraceWriter::TraceWriter(std::FILE* file) : file_(file) { buffer_.reserve(BufferSize); }

TraceWriter::~TraceWriter() { Flush(); }

TraceWriter& TraceWriter::Begin(std::uint64_t frame, double time, std::string_view event) {
    Append("{\"frame\":");
    std::array<char, 24> digits{};
    // 24 characters are enough for any 64-bit integer, which needs at most 20 including a sign, so
    // the conversion's error code is not looked at.
    Append(std::string_view(digits.data(), std::to_chars(digits.begin(), digits.end(), frame).ptr - digits.data()));
    Field("time", time, 4);
    Field("event", event);
    return *this;
}

// Needs an open line: it looks at the last character in the buffer to decide on the comma, and an
// empty buffer has none.
void TraceWriter::Name(std::string_view name) {
    if (buffer_.back() != '{') Append(",");
    Quoted(name);
    Append(":");
}

void TraceWriter::Quoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    buffer_.push_back('"');
    for (const char c : text) {
        // Plain char may be signed; without the cast, bytes of multi-byte UTF-8 characters could
        // be negative and be escaped as control characters instead of passing through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            buffer_.push_back('\\');
            buffer_.push_back(c);
        } else if (c == '\n') {
            Append("\\n");
        } else if (c == '\t') {
            Append("\\t");
        } else if (byte < 0x20) {
            Append("\\u00");
            buffer_.push_back(Hex[byte >> 4]);
            buffer_.push_back(Hex[byte & 15]);
        } else {
            buffer_.push_back(c);
        }
    }
    buffer_.push_back('"');
}

TraceWriter& TraceWriter::Field(std::string_view name, std::string_view text) {
    Name(name);
    Quoted(text);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view name, std::int64_t number) {
    Name(name);
    std::array<char, 24> digits{};
    Append(std::string_view(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr - digits.data()));
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view name, std::uint64_t number) {
    Name(name);
    std::array<char, 24> digits{};
    Append(std::string_view(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr - digits.data()));
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view name, bool value) {
    Name(name);
    Append(value ? "true" : "false");
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view name, double number, int decimals) {
    Name(name);
    if (number == 0.0) number = 0.0;  // no "-0.0000"
    std::array<char, 64> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        Append("null");  // too large to print in fixed form; never a game value
    } else {
        Append(std::string_view(digits.data(), result.ptr - digits.data()));
    }
    return *this;
}

TraceWriter& TraceWriter::HexField(std::string_view name, std::uint64_t value) {
    static constexpr char Hex[] = "0123456789abcdef";
    Name(name);
    std::array<char, 18> text{};
    text[0] = '"';
    // Fills from the right, lowest four bits first, so leading zeros are kept: 0x2a puts "a" at
    // index 16, "2" at 15 and zeros at 14 down to 1.
    for (int i = 0; i < 16; ++i) text[16 - i] = Hex[(value >> (4 * i)) & 15];
    text[17] = '"';
    Append(std::string_view(text.data(), text.size()));
    return *this;
}

void TraceWriter::End() {
    Append("}\n");
    if (buffer_.size() >= FlushAt) Flush();
}

// Call it between lines, because it empties the buffer that Name looks back into. With nothing
// buffered it only reports whether an earlier write failed.
bool TraceWriter::Flush() {
    if (!buffer_.empty() && !failed_) {
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size();
        if (!failed_) failed_ = std::fflush(file_) != 0;
    }
    // Cleared after a failure too, so the buffer does not keep growing while the run goes on.
    buffer_.clear();  // keeps its capacity
    return !failed_;
}

}  // namespace crushlane
