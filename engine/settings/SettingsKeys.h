#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The stored-settings keys a game reads and writes, with the value it reads when one is not stored.
// The engine stores any key; this list lets tools tell a real key from a slip. A key may hold a
// number, written "{n}" ("LevelSucceed_{n}"), which stands for any whole number at least 0.
class SettingsKeys {
public:
    struct Key {
        std::string pattern;
        int defaultValue = 0;
        std::string about;
    };

    // Adding a pattern again keeps the first description.
    void Add(std::string pattern, int defaultValue, std::string about);

    // The known key `key` is, if any.
    const Key* Find(std::string_view key) const;
    bool Matches(const Key& known, std::string_view key) const;
    const std::vector<Key>& All() const { return keys_; }
    // The known keys nearest to a slip, with a number key written with the slip's number.
    std::string Hint(std::string_view key) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
