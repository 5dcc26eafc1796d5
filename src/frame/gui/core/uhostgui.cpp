// The headless stand-in of UHostGui: windows that keep their state and show nothing.
#include "frame/gui/core/uhostgui.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class HeadlessProgress : public UHostProgressView {
public:
    explicit HeadlessProgress(std::vector<std::unique_ptr<UHostProgressView>>& owner) : owner_(owner) {}
    void setMin(int32_t, int32_t) override {}
    void setMax(int32_t, int32_t) override {}
    void setProgress(int32_t bar, int32_t value) override { values_[bar == 1 ? 1 : 0] = value; }
    int32_t getProgress(int32_t bar) const override { return values_[bar == 1 ? 1 : 0]; }
    void setText(int32_t, const char*) override {}
    void show() override {}
    void close() override
    {
        std::erase_if(owner_, [this](const auto& view) { return view.get() == this; });
    }

private:
    std::vector<std::unique_ptr<UHostProgressView>>& owner_;
    int32_t values_[2] = {0, 0};
};

class HeadlessList : public UHostListView {
public:
    explicit HeadlessList(std::vector<std::unique_ptr<UHostListView>>& owner) : owner_(owner) {}
    void addString(const char* text) override { lines_.emplace_back(text ? text : ""); }
    void removeAll() override { lines_.clear(); }
    int32_t countStrings() const override { return static_cast<int32_t>(lines_.size()); }
    void show(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    void close() override
    {
        std::erase_if(owner_, [this](const auto& view) { return view.get() == this; });
    }

private:
    std::vector<std::unique_ptr<UHostListView>>& owner_;
    std::vector<std::string> lines_;
    bool visible_ = false;
};

// Owns its open windows until they are closed (or until exit).
class HeadlessGui : public UHostGui {
public:
    UHostProgressView* openProgress(const char*, uint8_t*, bool, int32_t) override
    {
        progress_.push_back(std::make_unique<HeadlessProgress>(progress_));
        return progress_.back().get();
    }
    UHostListView* openListWindow(const char*) override
    {
        lists_.push_back(std::make_unique<HeadlessList>(lists_));
        return lists_.back().get();
    }
    int32_t alert(const char*, const char*, const char*, const char*, uint8_t* option) override
    {
        if (option)
            *option = 0;
        return 1;
    }

private:
    std::vector<std::unique_ptr<UHostProgressView>> progress_;
    std::vector<std::unique_ptr<UHostListView>> lists_;
};

UHostGui* activeGui = nullptr;

} // namespace

UHostGui& UHostGui::get()
{
    static HeadlessGui headless;
    return activeGui ? *activeGui : headless;
}

void UHostGui::set(UHostGui* gui)
{
    activeGui = gui;
}
