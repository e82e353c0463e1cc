#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "qt/settings/IniText.h"
#include "ui/SettingsStore.h"

// The settings store in an INI file that QSettings reads: a section is a
// group, integers are 32-bit unsigned, binary values keep their exact bytes.
// A write changes only its own line of the file (IniText) and reaches the
// disk whole before it returns, so every other value, of whatever type,
// stays as it was.
//
// The file is opened on first use. A file that cannot be read, is far
// larger than any this store writes, or is not a settings file (QSettings
// reports an error, or it is not UTF-8 text) is damaged: every value reads
// as its default, and at Open or before the first write the file is moved
// aside to the first free name of "<file>.bak", "<file>.bak.1"...; an older
// backup is never replaced, and when no backup can be made nothing is
// written. A single value of the wrong type in a good file reads as absent
// and does not damage the file. On disk an integer and its decimal text are
// alike, so each reads as the other; a binary value reads as neither.
class QtSettingsStore : public SettingsStore {
public:
    // Larger than this, a settings file is not one of ours.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    explicit QtSettingsStore(QString filePath);
    ~QtSettingsStore() override;

    void Open(FailureReport report) override;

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
    void Write(const std::string& section, const std::string& name, const QVariant& value,
               const QString& valueText);
    void Load();
    // Moves a damaged file aside; false when it stays where it is.
    bool SetDamagedAside();
    // Why the file could not be written now, or an empty text when it can.
    QString WhyNotWritable() const;
    void SayCannotSave(const QString& why);

    QString m_filePath;
    State m_state = State::Closed;
    // The values as read from the file and written since, by "section/name",
    // and the file's text to match.
    QHash<QString, QVariant> m_values;
    IniText m_text;
    FailureReport m_report;
    QString m_backupPath;
    bool m_saidCannotSave = false;
};
