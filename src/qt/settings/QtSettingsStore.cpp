#include "qt/settings/QtSettingsStore.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Enough for a user who keeps damaging the file; past that nothing is written.
constexpr int kMaxBackups = 100;

// Our own texts: the string table has none for the store's failures.
constexpr const char* kDamagedText =
    "The settings in %1 were damaged and could not be read. They have been kept as %2; "
    "Deskwand starts with its default settings.";
constexpr const char* kDamagedNotKeptText =
    "The settings in %1 are damaged and could not be read, nor kept aside. Deskwand runs "
    "with its default settings and saves no changes.";
constexpr const char* kCannotSaveText =
    "Deskwand cannot save its settings in %1: %2. Changes made now are lost when it ends.";

void Say(const SettingsStore::FailureReport& report, const QString& text) {
    if (report) {
        report(text.toStdString());
    }
}

// Every value of a settings file as QSettings reads it, or nothing when
// QSettings finds the file malformed.
std::optional<QHash<QString, QVariant>> ParsedValues(const QString& path) {
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        return std::nullopt;
    }
    QHash<QString, QVariant> values;
    for (const QString& key : settings.allKeys()) {
        values.insert(key, settings.value(key));
    }
    return values;
}

// The same for the text read from path. QSettings keeps what it read of a
// file by its name for the whole process and trusts it while size and time
// look the same, which a write of our own can fool; so it reads a private
// copy under a name of its own where it can.
std::optional<QHash<QString, QVariant>> ParsedValues(const QString& path, const QByteArray& text) {
    QTemporaryFile copy;
    if (copy.open() && copy.write(text) == text.size() && copy.flush()) {
        return ParsedValues(copy.fileName());
    }
    return ParsedValues(path);
}

// The system's reason why the path does not allow that access, or an empty text.
QString ErrorIfNot(const QString& path, int mode) {
    if (::access(QFile::encodeName(path).constData(), mode) == 0) {
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

// QSettings reads nearly anything without complaint. What it writes is UTF-8
// text with every control byte escaped, so a NUL byte or a broken UTF-8
// sequence means the file is not one of ours any more.
bool IsSettingsText(const QByteArray& bytes) {
    if (bytes.contains('\0')) {
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

std::optional<std::uint32_t> ToUInt32(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UInt:
            return value.toUInt();
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            bool ok = false;
            const qulonglong u = text.toULongLong(&ok);
            if (ok && u <= std::numeric_limits<std::uint32_t>::max()) {
                return static_cast<std::uint32_t>(u);
            }
            // A negative number written by hand stands for its 32-bit pattern.
            const qlonglong i = text.toLongLong(&ok);
            if (ok && i < 0 && i >= std::numeric_limits<std::int32_t>::min()) {
                return static_cast<std::uint32_t>(static_cast<std::int32_t>(i));
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QtSettingsStore::QtSettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::Open(FailureReport report) {
    m_report = std::move(report);
    if (m_state == State::Closed) {
        Load();
    }
    if (m_state == State::Damaged) {
        if (SetDamagedAside()) {
            Say(m_report, QString::fromLatin1(kDamagedText).arg(m_filePath, m_backupPath));
        } else {
            Say(m_report, QString::fromLatin1(kDamagedNotKeptText).arg(m_filePath));
            // That text says already that nothing is saved.
            m_saidCannotSave = true;
        }
        return;
    }
    const QString why = WhyNotWritable();
    if (!why.isEmpty()) {
        SayCannotSave(why);
    }
}

void QtSettingsStore::Load() {
    m_state = State::Open;
    const QFileInfo info(m_filePath);
    if (!info.exists()) {
        return;
    }
    // Far too large is damaged before it is read: every write would rewrite
    // all of it.
    QFile file(m_filePath);
    if (!info.isFile() || info.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        m_state = State::Damaged;
        return;
    }
    QByteArray bytes = file.readAll();
    std::optional<QHash<QString, QVariant>> values;
    if (IsSettingsText(bytes)) {
        values = ParsedValues(m_filePath, bytes);
    }
    if (!values) {
        m_state = State::Damaged;
        return;
    }
    m_values = std::move(*values);
    m_text = IniText(std::move(bytes));
}

bool QtSettingsStore::SetDamagedAside() {
    const QFileInfo info(m_filePath);
    if (info.exists()) {
        if (!info.isFile()) {
            return false;
        }
        bool kept = false;
        for (int i = 0; i < kMaxBackups && !kept; ++i) {
            QString backup = m_filePath + QStringLiteral(".bak");
            if (i > 0) {
                backup += QLatin1Char('.') + QString::number(i);
            }
            // rename refuses to replace an existing file.
            if (!QFileInfo::exists(backup) && QFile::rename(m_filePath, backup)) {
                m_backupPath = backup;
                kept = true;
            }
        }
        if (!kept) {
            return false;
        }
    }
    m_values.clear();
    m_text = IniText();
    m_state = State::Open;
    return true;
}

QString QtSettingsStore::WhyNotWritable() const {
    const QFileInfo file(m_filePath);
    if (file.exists()) {
        return ErrorIfNot(m_filePath, W_OK);
    }
    // The nearest folder that is there must be a folder that takes new
    // entries; the rest is made at the first write.
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    if (!QFileInfo(folder).isDir()) {
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    return ErrorIfNot(folder, W_OK | X_OK);
}

void QtSettingsStore::SayCannotSave(const QString& why) {
    if (m_saidCannotSave) {
        return;
    }
    m_saidCannotSave = true;
    Say(m_report, QString::fromLatin1(kCannotSaveText).arg(m_filePath, why));
}

QVariant QtSettingsStore::Read(const std::string& section, const std::string& name) {
    if (m_state == State::Closed) {
        Load();
    }
    return m_values.value(Key(section, name));
}

void QtSettingsStore::Write(const std::string& section, const std::string& name,
                            const QVariant& value, const QString& valueText) {
    if (m_state == State::Closed) {
        Load();
    }
    const bool writable = m_state != State::Damaged || SetDamagedAside();
    // This run sees what it wrote, whether or not the disk takes it.
    m_values.insert(Key(section, name), value);
    if (!writable) {
        return;
    }
    m_text.Set(QString::fromStdString(section), QString::fromStdString(name), valueText);

    QSaveFile file(m_filePath);
    const bool saved = QDir().mkpath(QFileInfo(m_filePath).absolutePath()) &&
                       file.open(QIODevice::WriteOnly) &&
                       file.write(m_text.Bytes()) == m_text.Bytes().size() && file.commit();
    if (!saved) {
        const QString why = WhyNotWritable();
        SayCannotSave(why.isEmpty() ? file.errorString() : why);
    }
}

std::uint32_t QtSettingsStore::GetProfileInt(const std::string& section, const std::string& name,
                                             std::uint32_t defaultValue) {
    return ToUInt32(Read(section, name)).value_or(defaultValue);
}

std::string QtSettingsStore::GetProfileString(const std::string& section, const std::string& name,
                                              const std::string& defaultValue) {
    const QVariant value = Read(section, name);
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString().toStdString();
        case QMetaType::UInt:
            // Written as an integer in this run; after a restart it reads as its text.
            return std::to_string(value.toUInt());
        default:
            return defaultValue;
    }
}

std::optional<std::vector<std::uint8_t>> QtSettingsStore::GetProfileBinary(
    const std::string& section, const std::string& name) {
    const QVariant value = Read(section, name);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void QtSettingsStore::WriteProfileInt(const std::string& section, const std::string& name,
                                      std::uint32_t value) {
    Write(section, name, QVariant::fromValue<quint32>(value), IniText::UIntText(value));
}

void QtSettingsStore::WriteProfileString(const std::string& section, const std::string& name,
                                         const std::string& value) {
    const QString text = QString::fromStdString(value);
    Write(section, name, text, IniText::StringText(text));
}

void QtSettingsStore::WriteProfileBinary(const std::string& section, const std::string& name,
                                         const std::vector<std::uint8_t>& value) {
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()),
                           static_cast<qsizetype>(value.size()));
    Write(section, name, bytes, IniText::BytesText(bytes));
}
