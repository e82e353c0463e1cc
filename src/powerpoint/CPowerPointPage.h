#pragma once

#include "pages/CControlPage.h"

class CPowerPointPage : public CControlPage {
public:
    CPowerPointPage(IPageOwner* owner, ui::Window* parent);

    void UpdateControls() override;
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;
};
