#pragma once

#include "pages/CControlPage.h"

class CMediaPlayerPage : public CControlPage {
public:
    CMediaPlayerPage(IPageOwner* owner, ui::Window* parent);

    void UpdateControls() override;
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;
};
