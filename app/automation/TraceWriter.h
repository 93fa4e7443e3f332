#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace crushlane {

// Writes a trace as JSON Lines: one object per line, its fields in the order written. Lines are
// gathered in a buffer reserved up front and written out in large blocks, so that a steady run
// does not allocate or make a system call per event. Numbers are written in a form that is the
// same on every build: integers in decimal, game time with a fixed number of decimals.
//
//     writer.Begin(frame, time, "merge").Field("product", "Vehicle_2").End();
class TraceWriter {
public:
    static constexpr std::size_t BufferSize = 64 * 1024;

    // Writes to `file`, which the writer does not own and never closes.
    explicit TraceWriter(std::FILE* file);
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter();

    // Opens a line: {"frame":F,"time":T,"event":"name"
    TraceWriter& Begin(std::uint64_t frame, double time, std::string_view event);
    TraceWriter& Field(std::string_view name, std::string_view text);
    TraceWriter& Field(std::string_view name, const char* text) { return Field(name, std::string_view(text)); }
    TraceWriter& Field(std::string_view name, std::int64_t number);
    TraceWriter& Field(std::string_view name, int number) { return Field(name, static_cast<std::int64_t>(number)); }
    TraceWriter& Field(std::string_view name, std::uint64_t number);
    TraceWriter& Field(std::string_view name, bool value);
    // A float printed with `decimals` digits after the point.
    TraceWriter& Field(std::string_view name, double number, int decimals);
    // A 64-bit value as 16 hexadecimal digits, quoted.
    TraceWriter& HexField(std::string_view name, std::uint64_t value);
    // Closes the line.
    void End();

    // Writes the buffer out; false once any write has failed.
    bool Flush();
    bool Failed() const { return failed_; }

private:
    void Name(std::string_view name);
    void Quoted(std::string_view text);
    void Append(std::string_view text) { buffer_.append(text); }

    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace crushlane
