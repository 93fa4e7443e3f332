#pragma once

#include <charconv>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// One message made of several values, joined without separators when it is shown:
//   LogContext{1, 'a', 2.5}.ParseLog() == "1a2.5"
class LogContext {
public:
    // One value in its text form.
    class Value {
    public:
        Value(const char* text) : text_(text ? text : "") {}
        Value(std::string_view text) : text_(text) {}
        Value(const std::string& text) : text_(text) {}
        Value(char letter) : text_(1, letter) {}
        Value(bool flag) : text_(flag ? "True" : "False") {}
        template <class T>
            requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
        Value(T number) {
            // The shortest text that reads back as the same number: 2.5 shows as 2.5.
            char buffer[64];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
            text_.assign(buffer, written.ptr);
        }

        const std::string& Text() const { return text_; }

    private:
        std::string text_;
    };

    LogContext() = default;
    LogContext(std::initializer_list<Value> values) : Log(values) {}
    explicit LogContext(std::vector<Value> values) : Log(std::move(values)) {}

    // The values' texts in order, with no separator. An empty context gives an empty text.
    std::string ParseLog() const {
        std::string text;
        for (const Value& value : Log) text += value.Text();
        return text;
    }

    std::vector<Value> Log;
};

}  // namespace game
