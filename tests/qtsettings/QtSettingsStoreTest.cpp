/*
 * Tests the settings store, which keeps integers, texts and binary values in the sections of a
 * text file, with real files in a temporary folder made anew for each test. Many tests write
 * through one store and read through a second one on the same path, because only the second shows
 * what reached the file rather than what the first remembers. Files that cannot be used are tried
 * in two ways: with Open, which reports the damage and sets the file aside at once, and without
 * it, where the first write does the setting aside. The rest covers files the store must leave
 * intact and a folder it cannot create.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "qt/settings/QtSettingsStore.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The files written by hand below spell this section as [Options], so the two have to change
// together.
constexpr const char* kSection = "Options";

// Bytes that the file format has to escape: zero, line ends, quotes,
// backslash, separators, the top of the byte range.
Bytes Awkward(std::size_t size) {
    static const std::uint8_t pool[] = {0x00, '\n', '"',  '\\', ',', '=',
                                        '[',  0x7F, 0x80, 0xFF, '\r'};
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The pool holds eleven bytes. Size 5 takes only the first five, size 12 takes them all
        // and one computed byte, and from there on the value is the index times 37 cut to eight
        // bits: index 11 gives 407 - 256 = 151.
        bytes[i] = i < std::size(pool) ? pool[i] : static_cast<std::uint8_t>(i * 37);
    }
    return bytes;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty result as an empty one, so the tests
    // compare with content that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder above the path when needed and replaces the old content. A failed ASSERT here
// leaves only this helper; the calling test is marked as failed but goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // Without a usable temporary folder, the paths below would mean nothing, so the test body does
    // not run then.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // In a folder that does not exist yet, as on a first start.
    QString Path() const { return dir.filePath(QStringLiteral("Deskwand/Deskwand.conf")); }
    QString Backup(const char* suffix) const { return Path() + QString::fromLatin1(suffix); }

    // Removes the folder with all its files when the test ends, so no test sees another's
    // settings.
    QTemporaryDir dir;
};

// Size 0 checks that an empty value is kept apart from a missing one, which reads as nullopt.
const std::vector<std::size_t> kBinarySizes{0, 5, 12, 20};

void WriteSample(QtSettingsStore& store) {
    store.WriteProfileInt(kSection, "ActiveApp0", 1);
    // -1 becomes 4294967295, the largest 32-bit value, which would not fit if the store went
    // through a signed integer.
    store.WriteProfileInt(kSection, "IPSerial", static_cast<std::uint32_t>(-1));
    store.WriteProfileString(kSection, "ComPort", "ttyS0");
    store.WriteProfileString(kSection, "Odd", "a, \"b\"; c=d\\ \xC3\xA9");
    for (std::size_t size : kBinarySizes) {
        store.WriteProfileBinary(kSection, "Bin" + std::to_string(size), Awkward(size));
    }
}

// The fallbacks given here differ from the written values, so a value that got lost cannot pass
// for one that was read.
void ExpectSample(QtSettingsStore& store) {
    EXPECT_EQ(store.GetProfileInt(kSection, "ActiveApp0", 0), 1u);
    EXPECT_EQ(store.GetProfileInt(kSection, "IPSerial", 0), 4294967295u);
    EXPECT_EQ(store.GetProfileString(kSection, "ComPort", ""), "ttyS0");
    EXPECT_EQ(store.GetProfileString(kSection, "Odd", ""), "a, \"b\"; c=d\\ \xC3\xA9");
    for (std::size_t size : kBinarySizes) {
        EXPECT_EQ(store.GetProfileBinary(kSection, "Bin" + std::to_string(size)), Awkward(size))
            << size << " bytes";
    }
}

TEST_F(QtSettingsStoreTest, ValuesKeepTheirTypeAndBytesFromOneStoreToTheNext) {
    {
        // The block destroys the first store before the next one opens, so the file is all that
        // passes between them.
        QtSettingsStore first(Path());
        WriteSample(first);
        SCOPED_TRACE("the store that wrote");
        ExpectSample(first);
    }
    QtSettingsStore next(Path());
    SCOPED_TRACE("the next store");
    ExpectSample(next);
    EXPECT_EQ(next.GetProfileInt(kSection, "Missing", 42), 42u);
    EXPECT_EQ(next.GetProfileString(kSection, "Missing", "COM5"), "COM5");
    EXPECT_EQ(next.GetProfileBinary(kSection, "Missing"), std::nullopt);
    // The section is a group of the file.
    EXPECT_TRUE(ReadFile(Path()).startsWith("[Options]"));
}

TEST_F(QtSettingsStoreTest, IntegerAndItsTextReadAsEachOtherButBinaryAsNeither) {
    QtSettingsStore first(Path());
    first.WriteProfileInt(kSection, "IPPort", 6363);
    first.WriteProfileString(kSection, "ActiveApp1", "12");
    first.WriteProfileString(kSection, "Word", "abc");
    // The single byte is the character 7. A store that took binary for text would answer 7 below
    // instead of the fallbacks 3 and none.
    first.WriteProfileBinary(kSection, "PPT", Bytes{'7'});
    // Opened while the first store still exists, so the values must reach this one without waiting
    // for the first to be destroyed.
    QtSettingsStore next(Path());
    for (QtSettingsStore* store : {&first, &next}) {
        SCOPED_TRACE(store == &first ? "the store that wrote" : "the next store");
        EXPECT_EQ(store->GetProfileString(kSection, "IPPort", ""), "6363");
        EXPECT_EQ(store->GetProfileInt(kSection, "ActiveApp1", 0), 12u);
        // The text abc is no number, so the caller's fallback comes back, not zero.
        EXPECT_EQ(store->GetProfileInt(kSection, "Word", 3), 3u);
        EXPECT_EQ(store->GetProfileInt(kSection, "PPT", 3), 3u);
        EXPECT_EQ(store->GetProfileString(kSection, "PPT", "none"), "none");
        EXPECT_EQ(store->GetProfileBinary(kSection, "IPPort"), std::nullopt);
    }
}

TEST_F(QtSettingsStoreTest, ReadingTouchesNoFile) {
    QtSettingsStore store(Path());
    EXPECT_EQ(store.GetProfileInt(kSection, "ActiveApp0", 0), 0u);
    EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "COM5");
    // Not even the folder may appear, since creating it is left to the first write.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Path()).absolutePath()));
}

TEST_F(QtSettingsStoreTest, WriteSurvivesKillRightAfterIt) {
    const QString path = Path();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(20);  // a child that hangs ends anyway, and so does the wait below
        QtSettingsStore store(path);
        store.WriteProfileInt(kSection, "ActiveApp1", 1);
        // SIGKILL cannot be caught, so no destructor or exit handler runs in the child. The value
        // survives only if the write itself had already put it in the file, and the child does not
        // remove the temporary folder it shares with the parent.
        raise(SIGKILL);
        // Reached only if the signal was not delivered; the normal exit then fails the WIFSIGNALED
        // check in the parent.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Tells the intended kill from the alarm, which would end a hanging child with SIGALRM.
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    QtSettingsStore next(path);
    EXPECT_EQ(next.GetProfileInt(kSection, "ActiveApp1", 0), 1u);
}

struct DamageCase {
    const char* name;
    QByteArray content;
    // Lets gtest print the case's name in place of its content, which can be binary or very long.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFileTest : public QtSettingsStoreTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, GivesDefaultsAndSurvivesAsBackup) {
    const QByteArray damaged = GetParam().content;
    WriteFile(Path(), damaged);
    {
        QtSettingsStore store(Path());
        EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "COM5");
        EXPECT_EQ(store.GetProfileInt(kSection, "ActiveApp0", 0), 0u);
        // Reading leaves the file as it was.
        EXPECT_EQ(ReadFile(Path()), damaged);
        EXPECT_FALSE(QFileInfo::exists(Backup(".bak")));

        store.WriteProfileInt(kSection, "ActiveApp1", 1);
        // The first write is what sets the damaged file aside, byte for byte. Had the store
        // written over it, the user's old settings would be gone.
        EXPECT_EQ(ReadFile(Backup(".bak")), damaged);
        EXPECT_EQ(store.GetProfileInt(kSection, "ActiveApp1", 0), 1u);
    }
    QtSettingsStore next(Path());
    EXPECT_EQ(next.GetProfileInt(kSection, "ActiveApp1", 0), 1u);
    // Nothing from the damaged file may slip into the new one, so a value that was never written
    // again still gives the fallback.
    EXPECT_EQ(next.GetProfileString(kSection, "ComPort", "COM5"), "COM5");
    // A second backup would mean that the store found its own new file damaged.
    EXPECT_FALSE(QFileInfo::exists(Backup(".bak.1")));
}

TEST_P(DamagedFileTest, IsSaidOnceAtOpenWithWhereItWasKept) {
    const QByteArray damaged = GetParam().content;
    WriteFile(Path(), damaged);
    std::vector<std::string> said;
    // Both stores below report into the same list, so its size counts the messages of both runs
    // together.
    const auto report = [&said](const std::string& text) { said.push_back(text); };
    {
        QtSettingsStore store(Path());
        store.Open(report);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("damaged"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(Path().toStdString()), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(Backup(".bak").toStdString()), std::string::npos) << said[0];
        EXPECT_EQ(ReadFile(Backup(".bak")), damaged);
        // Open has moved the file away and not merely copied it; a new one comes only with the
        // write below.
        EXPECT_FALSE(QFileInfo::exists(Path()));
        EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "COM5");
        store.WriteProfileInt(kSection, "ActiveApp1", 1);
    }
    QtSettingsStore next(Path());
    next.Open(report);
    // Still one message in all: the second store found either a good file or none to complain
    // about.
    EXPECT_EQ(said.size(), 1u) << "the next run";
    EXPECT_EQ(next.GetProfileInt(kSection, "ActiveApp1", 0), 1u);
    EXPECT_FALSE(QFileInfo::exists(Backup(".bak.1")));
}

// Valid settings text, but far more of it than this store ever writes.
QByteArray FarTooLarge() {
    QByteArray text("[Options]\nComPort=ttyS9\n");
    const QByteArray filler = "Filler=" + QByteArray(1000, 'x') + "\n";
    // Stops at the first size above the limit. A filler line is 7 + 1000 + 1 = 1008 bytes, so the
    // text ends at most that far beyond it.
    while (text.size() <= QtSettingsStore::kMaxFileSize) {
        text += filler;
    }
    return text;
}

// ZeroBytes gives its length because a zero would otherwise end the text: 10 bytes of section
// line, 14 of ComPort and 4 more make 28. In BrokenUtf8 the byte C3 starts a two-byte character,
// but 28 cannot continue it. The other three cases contain a well-formed ComPort=ttyS9 line, so
// getting COM5 shows that the store does not pick values out of a damaged file.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"UnclosedSection", QByteArray("[Options\nComPort=ttyS9\n")},
        DamageCase{"ZeroBytes", QByteArray("[Options]\nComPort=ttyS9\n\0\0\x01\x02", 28)},
        DamageCase{"BrokenUtf8", QByteArray("[Options]\nComPort=tty\xC3\x28\nActiveApp0=1\n")},
        DamageCase{"FarTooLarge", FarTooLarge()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtSettingsStoreTest, EveryOtherLineSurvivesWritesUnchanged) {
    // A value of a type this program does not know, one it knows but never
    // uses, a comment, a value twice (first ending with an escaped
    // backslash), and a section after ours.
    const QByteArray unknown =
        "Future=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10"
        "Deskwand::Future\\0\\0\\0\\0\\x1)";
    // "Long" goes on in the next line, which is not a ComPort of its own.
    const QList<QByteArray> kept{"[Options]",   unknown,        "Where=@Point(1 2)",
                                 "Long=one \\", "ComPort=two",  "; the user's own note",
                                 "[Elsewhere]", "Mine=\"a, b\""};
    // The number of backslashes at a line's end matters. The first IPSerial line ends in two, an
    // escaped backslash, so the line is complete; Long ends in one, so the following ComPort=two
    // is part of its value.
    WriteFile(Path(),
              "[Options]\nComPort=ttyS3\n" + unknown +
                  "\nIPSerial=0\\\\\nWhere=@Point(1 2)\nIPSerial=0\nLong=one \\\nComPort=two\n"
                  "; the user's own note\n\n[Elsewhere]\nMine=\"a, b\"\n");
    {
        QtSettingsStore store(Path());
        store.Open({});
        EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "ttyS3");
        // Must replace the line with ttyS3 and leave the ComPort=two that continues Long, which
        // has to be found once more below.
        store.WriteProfileString(kSection, "ComPort", "ttyUSB0");
        // The key stands in the file twice. Whatever becomes of the old lines, a new store must
        // read 1 and not either old value.
        store.WriteProfileInt(kSection, "IPSerial", 1);
        store.WriteProfileBinary(kSection, "PPT", Awkward(12));
    }
    EXPECT_FALSE(QFileInfo::exists(Backup(".bak")));
    const QList<QByteArray> lines = ReadFile(Path()).split('\n');
    for (const QByteArray& line : kept) {
        // Exactly one copy means neither lost nor doubled. For [Options] it also means that the
        // new PPT value went into the existing section and not under a second heading.
        EXPECT_EQ(lines.count(line), 1) << line.toStdString();
    }
    QtSettingsStore next(Path());
    EXPECT_EQ(next.GetProfileString(kSection, "ComPort", ""), "ttyUSB0");
    EXPECT_EQ(next.GetProfileInt(kSection, "IPSerial", 0), 1u);
    EXPECT_EQ(next.GetProfileBinary(kSection, "PPT"), Awkward(12));
    // The quotes belong to the file format and are taken off when read, while the comma inside
    // them stays part of one text.
    EXPECT_EQ(next.GetProfileString("Elsewhere", "Mine", ""), "a, b");
}

TEST_F(QtSettingsStoreTest, AwkwardTextsAndEveryByteReadBackAsWritten) {
    // Several texts look like the format's own syntax and must still come back as plain text. In
    // the one with byte 01 before an F, an escape written as \x1 would swallow the F and read back
    // as the single byte 1F. The last is a real backslash followed by x41, which must not turn
    // into the letter A.
    const std::vector<std::string> texts{"",
                                         " leading",
                                         "trailing ",
                                         "a,b",
                                         "a;b",
                                         "x=y",
                                         "@Variant(x)",
                                         "@@",
                                         "@",
                                         "\"quoted\"",
                                         "\\",
                                         "back\\slash\\",
                                         "tab\there",
                                         "\x01"
                                         "F",
                                         "\x7f"
                                         "7",
                                         "line\nend",
                                         "\r\n",
                                         "#hash",
                                         "[Options]",
                                         "%41%",
                                         "\xC3\xA9t\xC3\xA9",
                                         "\xF0\x9F\x98\x80",
                                         "\"open",
                                         "a\\x41"};
    Bytes everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i) {
        everyByte[i] = static_cast<std::uint8_t>(i);
    }
    {
        QtSettingsStore store(Path());
        store.WriteProfileBinary(kSection, "EveryByte", everyByte);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Keys run from Text0 to Text23, so Text1 is also the start of Text10 to Text19, and
            // replacing a line has to match the whole key.
            store.WriteProfileString(kSection, "Text" + std::to_string(i), texts[i]);
        }
        // Again, last first: each value's own line is replaced, and must
        // not take the line after it, written already, with it.
        for (std::size_t i = texts.size(); i-- > 0;) {
            store.WriteProfileString(kSection, "Text" + std::to_string(i), texts[i]);
        }
    }
    QtSettingsStore next(Path());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The fallback absent keeps the empty text at index 0 apart from a value that is missing.
        EXPECT_EQ(next.GetProfileString(kSection, "Text" + std::to_string(i), "absent"), texts[i])
            << "text " << i;
    }
    EXPECT_EQ(next.GetProfileBinary(kSection, "EveryByte"), everyByte);
}

struct CannotSaveCase {
    const char* name;
    // A file takes the folder's place before the store opens, or only after.
    bool beforeOpen;
    // Failure messages then show the case's name and not the raw bytes of the struct.
    friend void PrintTo(const CannotSaveCase& c, std::ostream* os) { *os << c.name; }
};

class CannotSaveTest : public QtSettingsStoreTest,
                       public ::testing::WithParamInterface<CannotSaveCase> {};

TEST_P(CannotSaveTest, IsSaidOnceAndTheRunKeepsItsValues) {
    const QString folder = QFileInfo(Path()).absolutePath();
    std::vector<std::string> said;
    QtSettingsStore store(Path());
    if (GetParam().beforeOpen) {
        // A plain file now has the name the store needs for its folder, so the folder can neither
        // be created nor entered. This holds even for a user whom permissions do not stop.
        WriteFile(folder, "not a folder");
    }
    store.Open([&said](const std::string& text) { said.push_back(text); });
    if (!GetParam().beforeOpen) {
        EXPECT_TRUE(said.empty());
        // Works only because Open has not created the folder: the name must still be free for a
        // plain file.
        WriteFile(folder, "not a folder");
    }
    store.WriteProfileInt(kSection, "ActiveApp0", 1);
    store.WriteProfileString(kSection, "ComPort", "ttyS1");
    store.WriteProfileBinary(kSection, "PPT", Awkward(12));

    // Three writes in a row cannot be saved, yet there is one message in all, whichever moment the
    // file took the folder's place.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(Path().toStdString()), std::string::npos) << said[0];
    // The message must give the system's own reason, here that a part of the path is not a folder.
    EXPECT_NE(said[0].find(std::strerror(ENOTDIR)), std::string::npos) << said[0];
    // The file in the way is not the store's, so it must be neither removed nor written over.
    EXPECT_EQ(ReadFile(folder), "not a folder");
    // These answers can come only from the store's memory, as nothing was saved.
    EXPECT_EQ(store.GetProfileInt(kSection, "ActiveApp0", 0), 1u);
    EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "ttyS1");
    EXPECT_EQ(store.GetProfileBinary(kSection, "PPT"), Awkward(12));
}

INSTANTIATE_TEST_SUITE_P(FileInPlaceOfTheFolder, CannotSaveTest,
                         ::testing::Values(CannotSaveCase{"AtStartUp", true},
                                           CannotSaveCase{"LaterOn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtSettingsStoreTest, OlderBackupIsKept) {
    WriteFile(Backup(".bak"), "older");
    WriteFile(Backup(".bak.1"), "old");
    WriteFile(Path(), "[Options\n");
    QtSettingsStore store(Path());
    // The first write sets the damaged file aside. The names .bak and .bak.1 are taken, so it goes
    // to the first free one, .bak.2, and neither older copy is replaced.
    store.WriteProfileInt(kSection, "ActiveApp0", 1);
    EXPECT_EQ(ReadFile(Backup(".bak")), "older");
    EXPECT_EQ(ReadFile(Backup(".bak.1")), "old");
    EXPECT_EQ(ReadFile(Backup(".bak.2")), "[Options\n");
}

TEST_F(QtSettingsStoreTest, WrongTypedValueDoesNotDamageTheFile) {
    // The file is well formed; only two values do not have the type they are asked for. That
    // counts as a missing value for each read and not as damage, so the good ComPort stays
    // readable and no backup is made.
    WriteFile(Path(), "[Options]\nIPSerial=abc\nPPT=hello\nComPort=ttyS3\n");
    QtSettingsStore store(Path());
    EXPECT_EQ(store.GetProfileInt(kSection, "IPSerial", 0), 0u);
    EXPECT_EQ(store.GetProfileBinary(kSection, "PPT"), std::nullopt);
    EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "ttyS3");

    store.WriteProfileInt(kSection, "IPSerial", 1);
    EXPECT_FALSE(QFileInfo::exists(Backup(".bak")));
    QtSettingsStore next(Path());
    EXPECT_EQ(next.GetProfileInt(kSection, "IPSerial", 0), 1u);
    EXPECT_EQ(next.GetProfileString(kSection, "ComPort", "COM5"), "ttyS3");
}

TEST_F(QtSettingsStoreTest, UnreadableFileGivesDefaultsAndSurvivesAsBackup) {
    WriteFile(Path(), "[Options]\nComPort=ttyS9\n");
    // Leaves only the right to write, so opening the file for reading fails although its content
    // is fine.
    QFile::setPermissions(Path(), QFileDevice::WriteOwner);
    // Some users, such as root, can read regardless of permissions, and the condition under test
    // cannot be set up for them.
    if (QFile(Path()).open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "this user reads files whatever their permissions";
    }
    QtSettingsStore store(Path());
    EXPECT_EQ(store.GetProfileString(kSection, "ComPort", "COM5"), "COM5");
    // Content that cannot be read cannot be copied either, but a file can still be renamed, since
    // that needs rights to the folder and not to the file.
    store.WriteProfileInt(kSection, "ActiveApp0", 1);
    // The file set aside may still lack the right to read, so the test restores it before
    // comparing the content.
    QFile::setPermissions(Backup(".bak"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadFile(Backup(".bak")), "[Options]\nComPort=ttyS9\n");
    // A new store must be able to read the new file, so it may not take over the old one's missing
    // read permission.
    EXPECT_EQ(QtSettingsStore(Path()).GetProfileInt(kSection, "ActiveApp0", 0), 1u);
}

}  // namespace
