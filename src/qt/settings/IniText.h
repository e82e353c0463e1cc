#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

// The text of a settings file in the INI form that QSettings reads, changed
// one value at a time: every line that is not the value being set stays as
// it was, byte for byte, so values of types this program does not know
// (`@Variant(...)` among them), other sections and comments survive a write.
class IniText {
public:
    IniText() = default;
    explicit IniText(QByteArray text) : m_text(std::move(text)) {}

    // Sets the key in the section to a value text (one of the *Text forms
    // below). A key that is there more than once is left once; a section or
    // key that is not there is added at the end of the file or section.
    void Set(const QString& section, const QString& key, const QString& valueText);

    const QByteArray& Bytes() const { return m_text; }

    // Value texts that QSettings reads back as the same value: an unsigned
    // integer as its decimal text, a string, a byte array.
    static QString UIntText(quint32 value);
    static QString StringText(const QString& value);
    static QString BytesText(const QByteArray& value);

private:
    QByteArray m_text;
};
