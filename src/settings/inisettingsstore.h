#pragma once

#include <memory>
#include <string>

#include "records/settingsstore.h"

namespace snap {

// The settings store as an INI file, sections and keys exactly as the program names them.
// The file holds the proxy password, so it is kept readable by its owner only.
// Owned by one thread.
class CIniSettingsStore final : public SettingsStore {
public:
    explicit CIniSettingsStore(const std::string& path);
    ~CIniSettingsStore() override;

    [[nodiscard]] bool readable() const override;
    [[nodiscard]] std::optional<std::string> Get(const std::string& section,
                                                 const std::string& key) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    [[nodiscard]] bool Sync() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snap
