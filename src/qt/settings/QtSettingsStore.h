#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "app/SettingsStore.h"

// The settings store in an INI file through QSettings: a section is a group,
// integers are 32-bit unsigned, binary values keep their exact bytes. Every
// write reaches the disk before it returns.
//
// The file is opened on first use. A file that cannot be read or is not a
// settings file (QSettings reports an error, or it is not UTF-8 text) is
// damaged: every value reads as its default, and before the first write the
// file is moved aside to the first free name of "<file>.bak", "<file>.bak.1",
// "<file>.bak.2"...; an older backup is never replaced, and when no backup
// can be made nothing is written. A single value of the wrong type in a good
// file reads as absent and does not damage the file. On disk an integer and
// its decimal text are alike, so each reads as the other; a binary value
// reads as neither.
class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(QString filePath);
    ~QtSettingsStore() override;

    std::uint32_t GetProfileInt(const std::string& section, const std::string& name,
                                std::uint32_t defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override;
    std::optional<std::vector<std::uint8_t>> GetProfileBinary(const std::string& section,
                                                              const std::string& name) override;
    void WriteProfileInt(const std::string& section, const std::string& name,
                         std::uint32_t value) override;
    void WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    void WriteProfileBinary(const std::string& section, const std::string& name,
                            const std::vector<std::uint8_t>& value) override;

    const QString& FilePath() const { return m_filePath; }

private:
    enum class State { Closed, Open, Damaged };

    // The stored value, or an invalid one when absent or the file is damaged.
    QVariant Read(const std::string& section, const std::string& name);
    void Write(const std::string& section, const std::string& name, const QVariant& value);
    void Open();
    bool MoveDamagedAside();

    QString m_filePath;
    State m_state = State::Closed;
    std::unique_ptr<QSettings> m_settings;
};
