#include "powerpoint/PageFixture.h"

#include "resources/ResourceIds.h"
#include "support/PageDriver.h"

using resources::IDC_OPENFILE;
using resources::IDC_STATUS;

PageFixture::PageFixture() {
    // The page's logic, not the slides' pictures: no converter runs.
    slideshow::PdfExporter::Settings exports;
    exports.converter = (folder.Path() / "no-converter").string();
    exports.cacheFolder = folder.File("cache");
    program.SetExportSettings(exports);
    owner.registry.Register(slideshow::SlideShowProgram::kProgId, "", [this] {
        ++applicationsCreated;
        application = program.CreateApplication();
        return JournalledDispatch::Wrap(application, journal);
    });
    page.Create();
    page.ShowWindow(ui::SW_SHOW);
}

std::string PageFixture::Presentation(const std::vector<fixtures::SlideSpec>& slides) {
    const std::filesystem::path path = folder.File("deck" + std::to_string(++m_files) + ".pptx");
    fixtures::WritePptx(path, slides);
    return path.string();
}

void PageFixture::OpenFile(const std::string& path) {
    // Open File is disabled on a page that has not polled yet, and pressing a disabled button is a
    // failure.
    page.RefreshStatus();
    owner.host.QueueOpenFile(path);
    Press(IDC_OPENFILE);
}

void PageFixture::StartShow(const std::vector<fixtures::SlideSpec>& slides) {
    OpenFile(Presentation(slides));
    Press(resources::IDC_START);
    // A failed ASSERT leaves only this function, so the calling test runs on.
    ASSERT_EQ(program.Shows().size(), 1u) << "the show did not start";
    ClearRecords();
}

void PageFixture::Press(int id) {
    fixtures::Press(page, id);
}

void PageFixture::Bytes(std::string_view codes) {
    fixtures::Bytes(page, codes);
}

void PageFixture::ClearRecords() {
    owner.frames.clear();
    journal->Clear();
}

std::shared_ptr<slideshow::SlideShow> PageFixture::Show() const {
    const auto shows = program.Shows();
    return shows.empty() ? nullptr : shows.front();
}

std::vector<std::string> PageFixture::NotesSent() const {
    return owner.Texts(wire::FrameType::NotesText);
}

std::vector<std::string> PageFixture::StatusTextsSent() const {
    return owner.Texts(wire::FrameType::StatusText);
}

std::vector<std::uint32_t> PageFixture::StatusWordsSent() const {
    return owner.Words(wire::FrameType::StatusWord);
}

std::string PageFixture::StatusLine() const {
    return page.GetDlgItemText(IDC_STATUS);
}
