#include "qt/settings/IniText.h"

#include <QList>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A section or key name as QSettings writes it: letters, digits and "-_."
// as they are, every other character percent-escaped.
QByteArray EscapedName(const QString& name) {
    QByteArray out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_' || u == '.') {
            out += static_cast<char>(u);
        } else if (u == '/') {
            out += '\\';
        } else if (u <= 0xFF) {
            out += '%';
            out += kHexDigits[u >> 4];
            out += kHexDigits[u & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHexDigits[(u >> shift) & 0xF];
            }
        }
    }
    return out;
}

// The key of a "key=value" line, or nothing for a comment or another line.
QByteArray KeyOf(const QByteArray& trimmedLine) {
    const qsizetype equals = trimmedLine.indexOf('=');
    if (equals <= 0 || trimmedLine.startsWith(';') || trimmedLine.startsWith('#')) {
        return {};
    }
    return trimmedLine.left(equals).trimmed();
}

// QSettings joins a line that ends with a backslash to the next one, unless
// that backslash is itself escaped.
bool GoesOn(QByteArray line) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    qsizetype backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return backslashes % 2 == 1;
}

bool IsHexDigit(char16_t u) {
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A value text: backslashes and control characters escaped, in quotes when
// QSettings would otherwise cut it (at a comma, a semicolon, white space at
// either end) or a reader could take a last backslash for a line that goes on. QSettings reads a \x
// escape for as long as hex digits follow, so a hex digit right after one is escaped as well.
QString Escaped(const QString& body) {
    QString out;
    bool afterHexEscape = false;
    bool quote = !body.isEmpty() && (body.front().isSpace() || body.back().isSpace() ||
                                     body.back() == QLatin1Char('\\'));
    for (const QChar c : body) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (afterHexEscape && IsHexDigit(u))) {
            out += QStringLiteral("\\x");
            out += QLatin1Char(kHexDigits[u >> 4]);
            out += QLatin1Char(kHexDigits[u & 0xF]);
            afterHexEscape = true;
            continue;
        }
        afterHexEscape = false;
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
        }
        quote = quote || u == ',' || u == ';';
        out += c;
    }
    return quote ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

}  // namespace

void IniText::Set(const QString& section, const QString& key, const QString& valueText) {
    const QByteArray sectionName = EscapedName(section);
    const QByteArray keyName = EscapedName(key);
    const QByteArray valueLine = keyName + '=' + valueText.toUtf8();

    QList<QByteArray> lines = m_text.split('\n');
    if (m_text.isEmpty() || m_text.endsWith('\n')) {
        lines.removeLast();
    }

    QList<QByteArray> out;
    bool inSection = false;
    bool written = false;
    // Where a new key goes: after the last line of the last such section.
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.lastIndexOf(']');
            inSection = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed() == sectionName;
            out.push_back(lines[i]);
            if (inSection) {
                insertAt = out.size();
            }
            continue;
        }
        qsizetype last = i;
        while (last + 1 < lines.size() && GoesOn(lines[last])) {
            ++last;
        }
        if (inSection && KeyOf(trimmed) == keyName) {
            if (!written) {
                out.push_back(valueLine);
                written = true;
            }
        } else {
            for (qsizetype j = i; j <= last; ++j) {
                out.push_back(lines[j]);
            }
        }
        if (inSection && !trimmed.isEmpty()) {
            insertAt = out.size();
        }
        i = last;
    }
    if (!written) {
        if (insertAt >= 0) {
            out.insert(insertAt, valueLine);
        } else {
            if (!out.isEmpty() && !out.last().trimmed().isEmpty()) {
                out.push_back(QByteArray());
            }
            out.push_back('[' + sectionName + ']');
            out.push_back(valueLine);
        }
    }
    m_text = out.join('\n') + '\n';
}

QString IniText::UIntText(quint32 value) {
    return QString::number(value);
}

QString IniText::StringText(const QString& value) {
    // A leading "@" would make QSettings take the text for a typed value.
    return Escaped(value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value);
}

QString IniText::BytesText(const QByteArray& value) {
    return Escaped(QStringLiteral("@ByteArray(") + QString::fromLatin1(value) + QLatin1Char(')'));
}
