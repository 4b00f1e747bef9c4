#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace snap {

// The per-user settings store: named values grouped in sections. Values are kept as text;
// integers are written in decimal and read from their leading digits, as a settings file
// edited by hand may hold "8080x". Implementations are used from one thread at a time.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // False when the store cannot be read at all.
    [[nodiscard]] virtual bool readable() const = 0;
    [[nodiscard]] virtual std::optional<std::string> Get(const std::string& section,
                                                         const std::string& key) const = 0;
    virtual void Set(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
    // Writes pending changes out. False when the store cannot be written.
    [[nodiscard]] virtual bool Sync() = 0;

    [[nodiscard]] std::optional<int32_t> GetInt(const std::string& section,
                                                const std::string& key) const;
    [[nodiscard]] int32_t GetInt(const std::string& section, const std::string& key,
                                 int32_t fallback) const;
    [[nodiscard]] std::string GetText(const std::string& section, const std::string& key,
                                      const std::string& fallback = {}) const;
    void SetInt(const std::string& section, const std::string& key, int32_t value);
};

// Reads the integer at the start of a text the way the system's settings reader does:
// optional blanks and sign, then decimal digits up to the first other character, kept to
// 32 bits. Nothing when there is no digit.
[[nodiscard]] std::optional<int32_t> LeadingInt(const std::string& text);

// A store in memory, for tests and for programs that must not touch the user's file.
class CMemorySettingsStore final : public SettingsStore {
public:
    [[nodiscard]] bool readable() const override { return readable_; }
    [[nodiscard]] std::optional<std::string> Get(const std::string& section,
                                                 const std::string& key) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    [[nodiscard]] bool Sync() override { return writable_; }

    void SetReadable(bool readable) { readable_ = readable; }
    void SetWritable(bool writable) { writable_ = writable; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    bool readable_ = true;
    bool writable_ = true;
};

}  // namespace snap
