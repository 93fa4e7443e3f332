/*
 * Parses JSON text into a tree and records the line on which its values start, so that later
 * messages can point into the file. The parser keeps no positions, so after a successful parse a
 * scanner walks the text a second time in step with the tree and stores lines under the addresses
 * of the nodes. The same walk reports duplicate keys, which the tree no longer shows, and refuses
 * documents that are nested too deeply. Malformed text is reported with its position and yields no
 * document.
 */
#include "engine/assets/JsonDocument.h"

#include <set>

#include "engine/assets/LoadReport.h"

namespace engine {

using json = Json;

namespace {

struct TextPosition {
    int line = 1;
    int column = 1;
};

TextPosition PositionOf(std::string_view text, std::size_t byte) {
    TextPosition position;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error while parsing ..."; the location is given separately, so keep only what went wrong.
std::string ParseProblem(const json::parse_error& error) {
    std::string what = error.what();
    const auto column = what.find("column ");
    // Searching from "column " on passes over any earlier colon; a message without a column is cut
    // at its first ": ".
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    if (colon != std::string::npos) return what.substr(colon + 2);
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// A text of 60 bytes passes whole; one of 61 becomes its first 60 bytes and three dots.
std::string Abbreviate(std::string text) {
    constexpr std::size_t limit = 60;
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

}  // namespace

// Walks the text alongside the parsed tree and notes the line each value starts on. The text has
// already been accepted by the parser, but the walk still checks every step, so that a text and
// tree that disagree (duplicate keys keep only their last value) cannot lead it astray.
class JsonDocument::LineScanner {
public:
    LineScanner(std::string_view text, JsonDocument& document, LoadReport& report)
        : text_(text), document_(document), report_(report) {
        // The parser skips a UTF-8 byte order mark by itself; here it would be taken for the start
        // of a value.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    // False when the document is nested too deeply to be used.
    bool Run() {
        SkipSpace();
        Value(&document_.root_, 1);
        return !tooDeep_;
    }

private:
    // Expects pos_ on the first character of the value, past any space, so that line_ is the
    // value's own line. A null node means the tree has no match: the text is still walked, to keep
    // pos_ and line_ right for what follows, but nothing is noted for it.
    void Value(const json* node, int depth) {
        if (tooDeep_ || pos_ >= text_.size()) return;
        // The root has depth 1 and scalars count as well, so "[[1]]" reaches depth 3. Once
        // tooDeep_ is set, the enclosing loops stop and the problem is reported a single time.
        if (depth > MaxDepth) {
            tooDeep_ = true;
            report_.Add({document_.file_, line_, {}, {}, "values are nested more than " + std::to_string(MaxDepth) + " deep"});
            return;
        }
        // With a duplicate key the same node comes by again, and the later line replaces the
        // earlier one, matching the value the tree kept.
        if (node) document_.lines_[node] = line_;
        const char c = text_[pos_];
        if (c == '{') {
            // The kind can differ under a duplicate key: in {"a": {"b": 1}, "a": 2} the first "a"
            // is an object in the text but a number in the tree, so its members are walked without
            // a node.
            Object(node && node->is_object() ? node : nullptr, depth);
        } else if (c == '[') {
            Array(node && node->is_array() ? node : nullptr, depth);
        } else if (c == '"') {
            SkipString();
        } else {
            while (pos_ < text_.size() && !IsDelimiter(text_[pos_])) ++pos_;
        }
    }

    void Object(const json* node, int depth) {
        ++pos_;  // '{'
        std::set<std::string> keys;
        while (!tooDeep_) {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] == '}') break;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] != '"') return;  // cannot happen in parsed text; stop rather than guess
            // Taken before the key and the space after it are passed, as the value may start on a
            // later line.
            const int keyLine = line_;
            const std::size_t start = pos_;
            SkipString();
            std::string key = DecodeKey(text_.substr(start, pos_ - start));
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return;
            ++pos_;
            SkipSpace();
            const json* child = nullptr;
            if (node) {
                const auto found = node->find(key);
                if (found != node->end()) child = &*found;
            }
            if (!keys.insert(key).second) {
                report_.Add({document_.file_, keyLine, {}, {}, "duplicate key '" + key + "': only the last one counts"});
            }
            Value(child, depth + 1);
        }
        if (pos_ < text_.size()) ++pos_;  // '}'
    }

    void Array(const json* node, int depth) {
        ++pos_;  // '['
        std::size_t index = 0;
        while (!tooDeep_) {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] == ']') break;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // An earlier duplicate may be a longer list than the one kept, hence the check of the
            // index.
            const json* child = node && index < node->size() ? &(*node)[index] : nullptr;
            const std::size_t before = pos_;
            Value(child, depth + 1);
            if (pos_ == before) return;  // no progress: the text is not what the parser accepted
            ++index;
        }
        if (pos_ < text_.size()) ++pos_;  // ']'
    }

    static std::string DecodeKey(std::string_view token) {
        try {
            return json::parse(token).get<std::string>();
        } catch (const json::exception&) {
            return std::string(token);
        }
    }

    static bool IsDelimiter(char c) {
        return c == ',' || c == ']' || c == '}' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void SkipString() {
        ++pos_;  // opening quote
        while (pos_ < text_.size() && text_[pos_] != '"') {
            // Steps over the backslash here and the escaped character below, so that an escaped
            // quote does not end the string.
            if (text_[pos_] == '\\') ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ < text_.size()) ++pos_;  // closing quote
    }

    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                pos_ += 2;
                while (pos_ < text_.size() && !(text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
                    if (text_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                // Stays within the text when the comment is never closed.
                pos_ = std::min(pos_ + 2, text_.size());
            } else {
                return;
            }
        }
    }

    std::string_view text_;
    JsonDocument& document_;
    LoadReport& report_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool tooDeep_ = false;
};

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string file, std::string_view text, LoadReport& report) {
    json root;
    try {
        root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        // The parser counts bytes from 1, PositionOf() from 0.
        const std::size_t byte = error.byte > 0 ? error.byte - 1 : 0;
        const TextPosition where = PositionOf(text, byte);
        report.Add({file, where.line, {}, {},
                    "malformed JSON at column " + std::to_string(where.column) + ": " + ParseProblem(error)});
        return nullptr;
    } catch (const json::exception& error) {
        // A number too large for a double ("1e999") is refused without a position; find it.
        const std::string what = error.what();
        const auto open = what.find('\'');
        const auto close = open == std::string::npos ? std::string::npos : what.find('\'', open + 1);
        const std::string token = close == std::string::npos ? std::string() : what.substr(open + 1, close - open - 1);
        const auto at = token.empty() ? std::string_view::npos : text.find(token);
        const TextPosition where = PositionOf(text, at == std::string_view::npos ? 0 : at);
        report.Add({file, where.line, {}, {}, "malformed JSON: " + (token.empty() ? what : "the number " + token + " is too large")});
        return nullptr;
    }
    // The tree must be in its final place before the scan, since lines_ is keyed by node address
    // and moving the root afterwards would lose its entry.
    std::unique_ptr<JsonDocument> document(new JsonDocument(std::move(file), std::move(root)));
    LineScanner scanner(text, *document, report);
    if (!scanner.Run()) return nullptr;
    return document;
}

// Looks up by address, not by content: the value must be a node of this document's own tree. A
// copy, even an equal one, gives 0, meaning no known line.
int JsonDocument::LineOf(const json& value) const {
    const auto found = lines_.find(&value);
    return found == lines_.end() ? 0 : found->second;
}

std::string DescribeJsonValue(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "the number " + value.dump();
        // The dumped form has quotes and escapes, which count towards the limit, and keeps a
        // string with line breaks on one line of the message.
        case json::value_t::string: return "the string " + Abbreviate(value.dump());
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

}  // namespace engine
