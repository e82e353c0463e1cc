#include "qt/settings/QtSettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Enough for a user who keeps damaging the file; past that nothing is written.
constexpr int kMaxBackups = 100;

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

void QtSettingsStore::Open() {
    m_state = State::Open;
    const QFileInfo info(m_filePath);
    if (info.exists()) {
        QFile file(m_filePath);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly) || !IsSettingsText(file.readAll())) {
            m_state = State::Damaged;
            return;
        }
    }
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    if (m_settings->status() != QSettings::NoError) {
        // What QSettings made of the file is not to be trusted, nor written back.
        m_settings.reset();
        m_state = State::Damaged;
    }
}

bool QtSettingsStore::MoveDamagedAside() {
    const QFileInfo info(m_filePath);
    if (!info.exists()) {
        return true;
    }
    if (!info.isFile()) {
        return false;
    }
    for (int i = 0; i < kMaxBackups; ++i) {
        QString backup = m_filePath + QStringLiteral(".bak");
        if (i > 0) {
            backup += QLatin1Char('.') + QString::number(i);
        }
        // rename refuses to replace an existing file.
        if (!QFileInfo::exists(backup) && QFile::rename(m_filePath, backup)) {
            return true;
        }
    }
    return false;
}

QVariant QtSettingsStore::Read(const std::string& section, const std::string& name) {
    if (m_state == State::Closed) {
        Open();
    }
    if (m_state != State::Open) {
        return {};
    }
    return m_settings->value(Key(section, name));
}

void QtSettingsStore::Write(const std::string& section, const std::string& name,
                            const QVariant& value) {
    if (m_state == State::Closed) {
        Open();
    }
    if (m_state == State::Damaged) {
        if (!MoveDamagedAside()) {
            return;
        }
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
        m_state = State::Open;
    }
    m_settings->setValue(Key(section, name), value);
    m_settings->sync();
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
    Write(section, name, QVariant::fromValue<quint32>(value));
}

void QtSettingsStore::WriteProfileString(const std::string& section, const std::string& name,
                                         const std::string& value) {
    Write(section, name, QString::fromStdString(value));
}

void QtSettingsStore::WriteProfileBinary(const std::string& section, const std::string& name,
                                         const std::vector<std::uint8_t>& value) {
    Write(section, name,
          QByteArray(reinterpret_cast<const char*>(value.data()),
                     static_cast<qsizetype>(value.size())));
}
