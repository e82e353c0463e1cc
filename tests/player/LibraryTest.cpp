/*
 * Checks how a folder of music and playlist files becomes a list of playlists with named tracks,
 * using real files that each test writes first. Most tests then build a Library, call Scan and
 * look a playlist up by name; nothing is listed before a scan has run. The background tests hand
 * the library a manual event loop, so the test itself decides when the worker's steps happen. The
 * last two tests cover where the music folder is found and how the kernel's text about CD drives
 * is read, again from files the test supplies.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/MusicFolder.h"
#include "support/TempFolder.h"
#include "targets/media/KernelCdDrives.h"
#include "targets/media/Library.h"
#include "targets/media/PlaylistFile.h"
#include "targets/media/UserMusicFolder.h"
#include "ui/ManualEventLoop.h"

namespace {

using fixtures::MusicFolder;
using media::Library;
using media::Playlist;

// Keeps the library's own order, so a comparison with the result checks the sorting too.
std::vector<std::string> Names(const Library& library) {
    std::vector<std::string> names;
    for (const auto& playlist : library.Playlists()) {
        names.push_back(playlist->name);
    }
    return names;
}

// The reference points at the object the library holds, so it must not be used after a scan that
// replaces that playlist. A missing name throws, which ends the test there instead of letting it
// go on with nothing to look at.
const Playlist& Named(const Library& library, const std::string& name) {
    for (const auto& playlist : library.Playlists()) {
        if (playlist->name == name) {
            return *playlist;
        }
    }
    throw std::runtime_error("no playlist " + name);
}

TEST(LibraryTest, ListsThePlaylistFilesInNameOrderWhateverTheirCase) {
    MusicFolder music;
    music.AddSampleLibrary();
    // A comparison by bytes would put "alpha" last, since capitals sort before small letters. This
    // file and the next also vary the extension: .m3u8 and .M3U both count as playlists, while
    // notes.txt does not, although its text would pass for one.
    music.AddM3u("alpha.m3u8", {"first.wav"});
    music.AddM3u("Zulu.M3U", {"first.wav"});
    music.AddFile("notes.txt", "first.wav\n");
    music.AddFile("cover.jpg", "\xFF\xD8");
    Library library(music.Path());
    library.Scan();
    EXPECT_EQ(Names(library),
              (std::vector<std::string>{"alpha", "Empty", "Evening", "Morning", "Zulu"}));
    EXPECT_EQ(Named(library, "Evening").tracks.size(), 3u);
    EXPECT_EQ(Named(library, "Morning").tracks.size(), 2u);
    EXPECT_TRUE(Named(library, "Empty").tracks.empty());
}

TEST(LibraryTest, AFolderThatDoesNotExistIsAnEmptyLibrary) {
    fixtures::TempFolder temp;
    Library library(temp.File("no-such-folder"));
    library.Scan();
    EXPECT_TRUE(library.Playlists().empty());
    // A folder that is absent is not reported as a problem, unlike a playlist that cannot be read.
    EXPECT_TRUE(library.Problem().empty());
}

// Where each entry's name and author come from: its file's tags, else the
// playlist's own line, else the file name.
TEST(LibraryTest, NamesComeFromTagsThenThePlaylistThenTheFileName) {
    struct Case {
        const char* what;
        const char* extinf;  // the #EXTINF line before the entry, or null
        const char* file;
        const char* name;
        const char* author;
    };
    // The playlist's line is split at " - ": "Some Artist - Some Title" gives the author and then
    // the title. Without that separator the whole text is the title and the author stays empty. An
    // entry whose file is missing is still listed, named by the same rules minus the tags.
    const Case cases[] = {
        {"tags", nullptr, "first.wav", "First Song", "Artist A"},
        {"tags win over the playlist", "#EXTINF:3,Other - Other Title", "first.wav", "First Song",
         "Artist A"},
        {"untagged, with author and title", "#EXTINF:3,Some Artist - Some Title", "third.wav",
         "Some Title", "Some Artist"},
        {"untagged, title only", "#EXTINF:-1,Just A Title", "third.wav", "Just A Title", ""},
        {"untagged, nothing said", nullptr, "third.wav", "third", ""},
        {"missing file, with a line", "#EXTINF:1,Gone - Lost Song", "gone.wav", "Lost Song",
         "Gone"},
        {"missing file", nullptr, "gone.wav", "gone", ""},
        {"tags beyond ASCII", "#EXTINF:1,x - y", "unicode.wav", "Caf\u00E9 \u00D1 \u266B",
         "Sigur R\u00F3s"},
    };
    MusicFolder music;
    music.AddSampleLibrary();
    music.AddSong({"unicode.wav", "Caf\u00E9 \u00D1 \u266B", "Sigur R\u00F3s"});
    for (const Case& c : cases) {
        std::vector<std::string> lines{"#EXTM3U"};
        if (c.extinf != nullptr) {
            lines.push_back(c.extinf);
        }
        lines.push_back(c.file);
        music.AddM3u("Case.m3u", lines);
        // A new library each round, so no name can be left over from the previous case.
        Library library(music.Path());
        library.Scan();
        const Playlist& playlist = Named(library, "Case");
        ASSERT_EQ(playlist.tracks.size(), 1u) << c.what;
        EXPECT_EQ(playlist.tracks[0].name, c.name) << c.what;
        EXPECT_EQ(playlist.tracks[0].author, c.author) << c.what;
    }
}

TEST(LibraryTest, PlsTitlesNameUntaggedEntriesInNumberOrder) {
    MusicFolder music;
    music.AddSampleLibrary();
    // The keys are out of order and in mixed case. Sorting them as text would put File10 before
    // file2; by number the order is 1, 2, 10. Title2 shows because third.wav has no tags, while
    // the other two entries take their names from theirs.
    music.AddFile("Numbers.pls",
                  "[playlist]\nfile2=third.wav\nTitle2=The Second Entry\nFile1=first.wav\n"
                  "File10=second.wav\nNumberOfEntries=3\n");
    Library library(music.Path());
    library.Scan();
    const Playlist& playlist = Named(library, "Numbers");
    ASSERT_EQ(playlist.tracks.size(), 3u);
    EXPECT_EQ(playlist.tracks[0].name, "First Song");
    EXPECT_EQ(playlist.tracks[1].name, "The Second Entry");
    EXPECT_EQ(playlist.tracks[2].name, "Second Song");
}

TEST(LibraryTest, EntriesResolveAgainstThePlaylistsFolder) {
    MusicFolder music;
    const auto nested = music.AddSong({"Albums/One/song.wav", "Nested", "Band"});
    const auto spaced = music.AddSong({"With Space/é.wav", "Spaced", "Band"});
    struct Case {
        std::string entry;
        std::filesystem::path expected;
    };
    // Each spelling must lead to one of the two files: with dot segments, with backslashes, as an
    // absolute path, and as a file URL with or without a host. In the last one %20 is the space
    // and %C3%A9 are the two UTF-8 bytes of é.
    const Case cases[] = {
        {"Albums/One/song.wav", nested},
        {"./Albums/One/../One/song.wav", nested},
        {"Albums\\One\\song.wav", nested},
        {nested.string(), nested},
        {"file://" + nested.string(), nested},
        {"file://localhost" + nested.string(), nested},
        {"file://" + music.Path().string() + "/With%20Space/%C3%A9.wav", spaced},
    };
    for (const Case& c : cases) {
        music.AddM3u("Paths.m3u", {c.entry});
        Library library(music.Path());
        library.Scan();
        const Playlist& playlist = Named(library, "Paths");
        ASSERT_EQ(playlist.tracks.size(), 1u) << c.entry;
        // Paths are compared piece by piece, not by the file they reach, so
        // "./Albums/One/../One/song.wav" passes only if the library has removed its dot segments.
        EXPECT_EQ(playlist.tracks[0].path, c.expected) << c.entry;
        // An author can come only from the tags here, as the playlist has no #EXTINF line, so this
        // shows that the resolved path was really opened.
        EXPECT_NE(playlist.tracks[0].author, "") << c.entry << ": the tags were not found";
    }
}

// Whatever the folder holds, the library lists what it can read and says
// what it could not; nothing blocks on a FIFO or a device.
TEST(LibraryTest, BadInputIsListedOrExplainedNeverFatal) {
    MusicFolder music;
    music.AddSampleLibrary();
    // The length is given because the text contains a zero byte: 10 bytes up to the line break, 3
    // control bytes and 7 letters make 20. Without it the string would end at the zero and the
    // file would be an ordinary playlist.
    music.AddFile("Binary.m3u", std::string("first.wav\n\0\x01\x02garbage", 20));
    music.AddFile("damaged.wav", "RIFF\x10\0\0\0WAVEfmt garbage garbage");
    music.AddFile("noise.mp3", std::string(4096, '\x5A'));
    std::filesystem::create_directories(music.File("folder.wav"));
    // A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(music.File("pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(music.File("Pipe.m3u").c_str(), 0600), 0);
    // Of these eight lines the empty one, the blank one and the comment are dropped, which leaves
    // five tracks. The four that are no playable music stay in the list under their file names.
    music.AddM3u("Odd.m3u", {"damaged.wav", "noise.mp3", "folder.wav", "pipe.wav", "", "   ",
                             "#comment", "first.wav"});
    // The byte E9 is é in Windows-1252. In UTF-8 it would have to be followed by two continuation
    // bytes, and a dot is not one, so neither the file's name nor its text is valid UTF-8.
    music.AddFile("Latin\xE9.m3u", "caf\xE9.wav\n");
    Library library(music.Path());
    library.Scan();

    // One bad stretch rejects the whole file: even the well-formed first line gives no track.
    EXPECT_TRUE(Named(library, "Binary").tracks.empty());
    EXPECT_EQ(Named(library, "Binary").problem, "not a text file");
    EXPECT_TRUE(Named(library, "Pipe").tracks.empty());
    EXPECT_EQ(Named(library, "Pipe").problem, "it is a named pipe (FIFO), not a file");

    const Playlist& odd = Named(library, "Odd");
    ASSERT_EQ(odd.tracks.size(), 5u);
    const char* names[] = {"damaged", "noise", "folder", "pipe", "First Song"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(odd.tracks[i].name, names[i]) << i;
    }
    // Names in another encoding than UTF-8 are read as Windows-1252.
    const Playlist& latin = Named(library, "Latin\u00E9");
    ASSERT_EQ(latin.tracks.size(), 1u);
    EXPECT_EQ(latin.tracks[0].name, "caf\u00E9");
}

TEST(LibraryTest, APlaylistHoldsUpToItsLimitAndSaysWhatItLeftOut) {
    MusicFolder music;
    music.AddSampleLibrary();
    // One length that must fit whole, and one that is five entries too long.
    for (std::size_t count : {std::size_t{10000}, media::PlaylistFile::kMaxEntries + 5}) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            // Every second entry is missing on disk, and such entries count towards the limit just
            // as the others do.
            text += (i % 2 == 0 ? "first.wav\n" : "missing.wav\n");
        }
        music.AddFile("Long.m3u", text);
        Library library(music.Path());
        library.Scan();
        const Playlist& playlist = Named(library, "Long");
        EXPECT_EQ(playlist.tracks.size(), std::min(count, media::PlaylistFile::kMaxEntries))
            << count;
        // The problem text is set exactly when entries were left out, so a list of just the
        // permitted length carries none.
        EXPECT_EQ(playlist.problem.empty(), count <= media::PlaylistFile::kMaxEntries) << count;
    }
}

TEST(LibraryTest, APlaylistFileIsReadUpToItsSizeLimit) {
    MusicFolder music;
    music.AddSampleLibrary();
    // Comment lines fill the limit; the entries after it are never read.
    std::string text = "first.wav\n";
    // One '#', 1022 letters and the line break make 1024 bytes a line.
    const std::string comment = "#" + std::string(1022, 'c') + "\n";
    // Ends with the text at or beyond the limit, so the two entries added below lie wholly outside
    // what is read.
    while (text.size() < media::PlaylistFile::kMaxBytes) {
        text += comment;
    }
    text += "second.wav\nthird.wav\n";
    music.AddFile("Big.m3u", text);
    Library library(music.Path());
    library.Scan();
    const Playlist& playlist = Named(library, "Big");
    ASSERT_EQ(playlist.tracks.size(), 1u);
    EXPECT_EQ(playlist.tracks[0].name, "First Song");
    EXPECT_NE(playlist.problem.find("only its start is read"), std::string::npos)
        << playlist.problem;
}

TEST(LibraryTest, ARescanSeesChangedTags) {
    MusicFolder music;
    music.AddSampleLibrary();
    Library library(music.Path());
    library.Scan();
    EXPECT_EQ(Named(library, "Morning").tracks[0].name, "Second Song");
    // Only the music file is written again; Morning's playlist file stays as it was. The new name
    // can therefore appear only if a rescan looks at the tags again even for a playlist it does
    // not parse again.
    music.AddSong({"second.wav", "Renamed Song", "Artist B", 400});
    library.Scan();
    EXPECT_EQ(Named(library, "Morning").tracks[0].name, "Renamed Song");
}

// After the first reading only a playlist file that changed is parsed
// again; the others keep their objects, so what plays from them stays.
TEST(LibraryTest, AChangedPlaylistFileIsTheOnlyOneReadAgain) {
    MusicFolder music;
    music.AddSampleLibrary();
    ui::ManualEventLoop loop;
    Library library(music.Path());
    int changes = 0;
    // This loop has not been told to hold background work, so the whole reading is over when the
    // call returns and the counts can be checked at once.
    const auto scan = [&] { library.ScanInBackground(loop, [&] { ++changes; }); };
    scan();
    ASSERT_EQ(library.PlaylistReads(), 3u) << "Empty, Evening and Morning";
    EXPECT_EQ(changes, 2) << "the first reading: what is known at once, then the tags";
    // The address is kept, not a copy, because the test is about the object's identity.
    const auto evening = &Named(library, "Evening");

    scan();
    EXPECT_EQ(library.PlaylistReads(), 3u) << "nothing changed, nothing parsed";
    music.AddM3u("Night.m3u", {"third.wav"});
    // Morning held two tracks and now names one, so the size checked below shows that the new text
    // was parsed.
    music.AddFile("Morning.pls", "[playlist]\nFile1=first.wav\nNumberOfEntries=1\n");
    scan();
    EXPECT_EQ(library.PlaylistReads(), 5u) << "the changed file and the new one";
    ASSERT_EQ(Named(library, "Morning").tracks.size(), 1u);
    EXPECT_EQ(Named(library, "Morning").tracks[0].name, "First Song");
    EXPECT_EQ(&Named(library, "Evening"), evening) << "an unchanged playlist was made anew";
}

// Read in the background, the lists change on the loop's thread only and
// step by step: the playlists as their files name the tracks, then with
// the tags. A further request meanwhile is one more reading after it.
TEST(LibraryTest, ABackgroundReadingShowsWhatItKnowsThenTheWhole) {
    MusicFolder music;
    music.AddSampleLibrary();
    ui::ManualEventLoop loop;
    // From here on nothing runs until RunBackgroundWork is called, and each call runs one step.
    // That makes the states in between visible.
    loop.HoldBackgroundWork(true);
    Library library(music.Path(), true);
    std::vector<std::string> firstNames;
    library.ScanInBackground(
        loop, [&] { firstNames.push_back(Named(library, "Evening").tracks[0].name); });
    EXPECT_TRUE(library.IsScanning());
    EXPECT_TRUE(library.Playlists().empty()) << "lists before the worker ran";
    // Made while the first reading is still waiting. It neither replaces that reading nor gets
    // lost: it becomes the third step below.
    library.ScanInBackground(
        loop, [&] { firstNames.push_back(Named(library, "Evening").tracks[0].name); });
    ASSERT_TRUE(loop.RunBackgroundWork());
    EXPECT_EQ(firstNames, std::vector<std::string>{"first"}) << "named by the file, no tags yet";
    ASSERT_NE(library.WholeFolder(), nullptr);
    EXPECT_EQ(library.WholeFolder()->tracks.size(), 3u);
    // The second step brings the tags, so the callback runs again and the same track changes from
    // "first" to "First Song".
    ASSERT_TRUE(loop.RunBackgroundWork());
    EXPECT_EQ(firstNames, (std::vector<std::string>{"first", "First Song"}));
    EXPECT_EQ(library.WholeFolder()->tracks[0].name, "First Song");
    ASSERT_TRUE(loop.RunBackgroundWork()) << "the request made meanwhile";
    // False means that no step is left: two for the first reading, one for the request made
    // meanwhile.
    EXPECT_FALSE(loop.RunBackgroundWork());
    EXPECT_FALSE(library.IsScanning());
    // Three playlists were parsed once each; the second reading found their files unchanged and
    // parsed none.
    EXPECT_EQ(library.PlaylistReads(), 3u);
}

TEST(UserMusicFolderTest, TheXdgMusicFolderElseMusicInHome) {
    fixtures::TempFolder temp;
    const std::string home = temp.File("home").string();
    const std::string config = temp.File("config").string();
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(home + "/.config");
    struct Case {
        const char* what;
        std::string configHome;
        std::string fileAt;  // where user-dirs.dirs is written; empty: nowhere
        std::string text;
        std::string expected;
    };
    // A set config home is the only place looked in: with the file under .config instead, the
    // answer falls back to Music in the home folder. $HOME is replaced by the home that is passed
    // in, and a value that is neither absolute nor in the $HOME form is ignored.
    const Case cases[] = {
        {"no settings file", "", "", "", home + "/Music"},
        {"$HOME form", "", home + "/.config", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home + "/Musik"},
        {"absolute form, config home set", config, config,
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/srv/tunes\"\n",
         "/srv/tunes"},
        {"config home set, file elsewhere", config, home + "/.config",
         "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home + "/Music"},
        {"relative value ignored", "", home + "/.config", "XDG_MUSIC_DIR=\"Musik\"\n",
         home + "/Music"},
    };
    for (const Case& c : cases) {
        // Both places are cleared, or a file from an earlier case would answer for this one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(home + "/.config/user-dirs.dirs");
        std::filesystem::remove(config + "/user-dirs.dirs");
        if (!c.fileAt.empty()) {
            std::ofstream(c.fileAt + "/user-dirs.dirs") << c.text;
        }
        // The test creates none of the expected folders, so the answer may not depend on their
        // existence.
        EXPECT_EQ(media::UserMusicFolder::Find(home, c.configHome), c.expected) << c.what;
    }
}

}  // namespace

namespace {

TEST(KernelCdDrivesTest, DrivesAreTheKernelsListWithoutDiscsWhereNoneCanBeRead) {
    // The kernel's text lists the newest drive first and the result is turned round: sr9, sr8
    // becomes sr8, sr9. Each name is later appended to /dev/, so "..", "a/b" and "../etc/passwd"
    // are dropped, as they would lead elsewhere.
    const struct {
        const char* what;
        const char* info;
        std::vector<std::string> names;
    } cases[] = {
        {"no drive", "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\ndrive name:\n", {}},
        {"two drives, newest first",
         "CD-ROM information\n\ndrive name:\t\tsr9\tsr8\ndrive speed:\t\t24\t24\n",
         {"sr8", "sr9"}},
        {"names that are not devices", "drive name:\tsr7 ../etc/passwd a/b ..\n", {"sr7"}},
        {"no such line", "nothing here\n", {}},
    };
    fixtures::TempFolder temp;
    ui::ManualEventLoop loop;
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is complete on
        // disk before the drives are read from it.
        std::ofstream(temp.File("info")) << c.info;
        EXPECT_EQ(media::KernelCdDrives::DriveNames(c.info), c.names) << c.what;
        media::KernelCdDrives drives(loop, temp.File("info"));
        const std::vector<media::CdDrive> found = drives.Drives();
        ASSERT_EQ(found.size(), c.names.size()) << c.what;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].device, "/dev/" + c.names[i]) << c.what;
            // Holds as long as the machine running the test has no readable disc in /dev/sr7 to
            // /dev/sr9.
            EXPECT_FALSE(found[i].hasDisc) << c.what;
            EXPECT_TRUE(found[i].tracks.empty()) << c.what;
        }
    }
    // A file that cannot be found means no drives, not an error.
    media::KernelCdDrives none(loop, temp.File("no-such-info"));
    EXPECT_TRUE(none.Drives().empty());
}

}  // namespace
