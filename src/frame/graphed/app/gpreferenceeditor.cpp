// GPreferenceEditor: the preferences dialog.
#include "frame/graphed/app/gpreferenceeditor.h"

#include <algorithm>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GPreferenceEditor, 0)

namespace {
UTranslatableString gPreferenceEditorTitle("Preferences");
UTranslatableString gApply("Apply");
UTranslatableString gDefaults("Defaults");
UTranslatableString gSelectEntry("Select an entry...");

constexpr const char* kPreferenceEditorSection = "PreferenceEditor";
constexpr const char* kFocusKey = "FocusEntry";
constexpr int32_t kListWidth = 180;

int32_t depthOf(const GPreferenceManager::Entry* entry)
{
    int32_t depth = -1;
    for (; entry && entry->parent; entry = entry->parent)
        ++depth;
    return depth;
}
} // namespace

GPreferenceEditor::GPreferenceEditor(GPreferenceManager& manager, int32_t index)
    : UModalDialog(URect(0, 0, 550, 350), 0x420F2, gPreferenceEditorTitle.getText()), manager_(manager)
{
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), b = scheme->getMetric(1), s = scheme->getMetric(2);
    const int32_t W = getWidth(), H = getHeight();

    auto* outer = new UFrame(URect(m, m, W - m, H - b - 2 * m), 2, nullptr);
    outer->setAttachment(0xF00);
    addView(outer);
    const URect area(2 * m, 2 * m, W - 2 * m, H - b - 3 * m);

    // The pages that the tree shows: visible countable entries, indented by depth.
    for (GPreferenceManager::Entry* entry : manager_.countableEntries())
        if (entry->visible)
            entries_.push_back(entry);
    // A dialog list whose rows are chosen by a click or the arrow keys; one page is always chosen.
    list_ = new UStringList(URect(area.left, area.top, area.left + kListWidth, area.bottom),
                            UMatrixView::kDialogList | UMatrixView::kKeepSelection | UMatrixView::kSingleSelection |
                                UMatrixView::kRowSelection | UScrollView::kVerticalBar | UScrollView::kBorder,
                            nullptr);
    list_->setAttachment(0xA00);
    for (GPreferenceManager::Entry* entry : entries_)
        list_->addString((std::string(size_t(2 * std::max(0, depthOf(entry))), ' ') + entry->name).c_str());
    addView(list_);

    const int32_t right = area.left + kListWidth + m;
    title_ = new UTextDisplay(URect(right, area.top, area.right, area.top + 25), 2, nullptr, nullptr, -1);
    title_->setAttachment(0x500);
    addView(title_);
    pageFrame_ = new UFrame(URect(right, area.top + 25 + m, area.right, area.bottom + 1), 3, nullptr);
    pageFrame_->setAttachment(0xF00);
    addView(pageFrame_);

    addHelpButton("preferences");
    URect apply(W - 3 * m - 2 * s - s, H - m - b, W - 3 * m - 2 * s, H - m);
    UControl* applyButton = scheme->createControl(UScheme::kPushButton, apply, 1, nullptr, gApply.getText());
    applyButton->setTarget(this, kApply);
    applyButton->setAttachment(0xC00);
    addView(applyButton);
    URect defaults(apply.left - m - s, apply.top, apply.left - m, apply.bottom);
    UControl* defaultsButton = scheme->createControl(UScheme::kPushButton, defaults, 1, nullptr, gDefaults.getText());
    defaultsButton->setTarget(this, kDefaults);
    defaultsButton->setAttachment(0xC00);
    addView(defaultsButton);
    addOkCancelButtons(1, -1);

    if (index < 0) {
        index = 0;
        FDefaultPool::get()->findInt(kPreferenceEditorSection, kFocusKey, &index);
    }
    // The remembered index counts every countable entry, the list only the visible ones.
    const std::vector<GPreferenceManager::Entry*> countable = manager_.countableEntries();
    GPreferenceManager::Entry* wanted = index >= 0 && size_t(index) < countable.size() ? countable[size_t(index)] : nullptr;
    auto row = std::find(entries_.begin(), entries_.end(), wanted);
    selectIndex(row != entries_.end() ? int32_t(row - entries_.begin()) : (entries_.empty() ? -1 : 0));
    list_->setTarget(this, kPageList);
}

GPreferenceEditor::~GPreferenceEditor()
{
    for (GPreference* preference : shown_)
        preference->closeView();
    if (pageView_ && pageFrame_)
        pageFrame_->removeView(pageView_.get());
    pageView_.reset();
    for (auto& [entry, view] : pageViews_)
        if (view)
            view->release();
    if (list_)
        list_->setTarget(nullptr, 0);
    const std::vector<GPreferenceManager::Entry*> countable = manager_.countableEntries();
    GPreferenceManager::Entry* selected = getSelectedEntry();
    auto found = std::find(countable.begin(), countable.end(), selected);
    FDefaultPool::get()->setInt(kPreferenceEditorSection, kFocusKey, found != countable.end() ? int32_t(found - countable.begin()) : 0);
}

GPreferenceManager::Entry* GPreferenceEditor::getSelectedEntry() const
{
    const int32_t row = list_ ? list_->getSelection() : -1;
    return row >= 0 && size_t(row) < entries_.size() ? entries_[size_t(row)] : nullptr;
}

void GPreferenceEditor::selectIndex(int32_t index)
{
    if (index >= 0 && size_t(index) < entries_.size())
        list_->selectRow(index);
    showSelection();
}

const char* GPreferenceEditor::getTitleText() const { return titleText_.c_str(); }

void GPreferenceEditor::showSelection()
{
    if (pageView_) {
        pageFrame_->removeView(pageView_.get());
        pageView_.reset();
        invalidate();
    }
    GPreferenceManager::Entry* entry = getSelectedEntry();
    if (!entry) {
        titleText_.clear();
        title_->setText("");
        return;
    }
    titleText_ = GPreferenceManager::pathText(entry);
    title_->setText(titleText_.c_str());

    URect frame;
    pageFrame_->getBounds(frame);
    frame.offset(-frame.left, -frame.top);
    UView* view = nullptr;
    bool isNew = false;
    auto cached = pageViews_.find(entry);
    if (cached == pageViews_.end()) {
        view = createPageView(entry, frame);
        if (!view) {
            UScheme* scheme = getScheme();
            const int32_t m = scheme->getMetric(0);
            URect place = frame;
            place.offset(m, m);
            view = new ULabel(place, gSelectEntry.getText(), 17, 1);
        }
        pageViews_[entry] = view;
        isNew = true;
    } else {
        view = cached->second;
        if (view->getAttachment() == 0xF00)
            view->setSize(frame, true);
    }
    if (isNew) {
        const int32_t excessW = view->getWidth() - frame.getWidth();
        const int32_t excessH = view->getHeight() - frame.getHeight();
        if (excessW > 0 || excessH > 0) {
            UPoint size;
            getClientSize(size);
            setClientSize(UPoint(size.x + std::max(0, excessW), size.y + std::max(0, excessH)));
        }
    }
    pageView_ = FRef<UView>::retain(view);
    pageFrame_->addView(view);
}

UView* GPreferenceEditor::createPageView(GPreferenceManager::Entry* entry, const URect& rect)
{
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0);
    auto remember = [this](GPreference* preference) {
        if (std::find(shown_.begin(), shown_.end(), preference) == shown_.end())
            shown_.push_back(preference);
    };
    if (!entry->preference && entry->countObjects() > 0) {
        std::vector<GPreference*> rows;
        for (const auto& child : entry->children) {
            GPreference* preference = child->preference;
            if (!preference || !preference->isInline())
                continue;
            auto at = std::find_if(rows.begin(), rows.end(), [&](GPreference* other) {
                return other->getSortKey().compare(preference->getSortKey().getText()) > 0;
            });
            rows.insert(at, preference);
        }
        UView* page = nullptr;
        URect row(m, m, rect.getWidth() - 2 * m, m + scheme->getMetric(3));
        for (GPreference* preference : rows) {
            UView* view = preference->createView(row);
            if (!view)
                continue;
            remember(preference);
            if (!page)
                page = new UView(URect(0, 0, 10, 10), nullptr);
            const int32_t height = view->getHeight();
            page->addView(view);
            row.offset(0, height + m);
        }
        if (page)
            page->autoSize(m, m);
        return page;
    }
    if (entry->preference) {
        UView* view = entry->preference->createView(rect);
        if (view)
            remember(entry->preference);
        return view;
    }
    return nullptr;
}

void GPreferenceEditor::applyAll()
{
    for (GPreference* preference : shown_) {
        bool pageShown = preference->isInline();
        for (auto& [entry, view] : pageViews_)
            pageShown = pageShown || entry->preference == preference;
        if (pageShown)
            preference->apply();
    }
}

void GPreferenceEditor::update(CmObject* sender, int32_t code)
{
    if (!sender || !sender->isKindOf<UValue>()) {
        UModalDialog::update(sender, code);
        return;
    }
    switch (static_cast<UValue*>(sender)->getTag()) {
    case kPageList:
        showSelection();
        return;
    case 1:
        applyAll();
        FDefaultPool::get()->saveAll();
        close();
        return;
    case kApply:
        applyAll();
        return;
    case -1:
        close();
        return;
    case kDefaults:
        if (GPreferenceManager::Entry* entry = getSelectedEntry()) {
            if (entry->preference && !entry->preference->isInline())
                entry->preference->restoreDefault();
            else if (!entry->preference)
                for (const auto& child : entry->children)
                    if (child->preference && child->preference->isInline())
                        child->preference->restoreDefault();
        }
        return;
    default:
        UModalDialog::update(sender, code);
        return;
    }
}
