// UOnlineHelp: the help map reader, topic look-up and the help button.
#include "frame/graphed/app/uonlinehelp.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fnativefiles.h"
#include "frame/values/uvalue.h"
#include "platform/shell/shellopen.h"

OX_REGISTER_CLASS(UOnlineHelp, 0)
OX_REGISTER_CLASS(UHelpButton, 0)

namespace {
UTranslatableString gOnlineHelpHelp("Help");
UOnlineHelp* gHelpInstance = nullptr;

// Appends a byte unless the text is full: over-long keys and targets are cut, never overflow.
void put(std::string& text, char c)
{
    if (text.size() < size_t(UOnlineHelp::kMaxText))
        text += c;
}

std::string withLanguage(const std::string& folder, const std::string& file)
{
    const char* code = getLanguage();
    if (!code || !*code || std::string(code) == "us")
        return file;
    const size_t dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos ? ".html" : file.substr(dot);
    const std::string localised = stem + "_" + code + extension;
    return fnativefiles::exists((folder + localised).c_str()) ? localised : file;
}

std::string fileUrl(const std::string& path, const std::string& anchor)
{
    std::string url = "file://";
    for (char c : path)
        url += c == '/' ? std::string("/") : platform::shell::percentEncode(std::string(1, c));
    if (!anchor.empty())
        url += "#" + platform::shell::percentEncode(anchor);
    return url;
}
} // namespace

UOnlineHelp* UOnlineHelp::get() { return gHelpInstance; }

void UOnlineHelp::releaseInstance()
{
    if (gHelpInstance)
        gHelpInstance->FShared::release();
    gHelpInstance = nullptr;
}

bool UOnlineHelp::loadHelpMap(const char* folder)
{
    std::string where = folder ? folder : "";
    if (where.empty()) {
        const std::string resources = findResourceFolder();
        where = resources.empty() ? std::string() : resources + "help";
    }
    if (!where.empty() && where.back() != '/')
        where += '/';
    if (!gHelpInstance)
        gHelpInstance = new UOnlineHelp;
    std::ifstream file(where + "help map.txt", std::ios::binary);
    if (where.empty() || !file)
        return false;
    gHelpInstance->folder_ = where;
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return gHelpInstance->readMap(data.data(), data.size());
}

bool UOnlineHelp::readMap(const char* data, size_t size)
{
    map_.clear();
    documents_.clear();
    enum State { kStart, kKey, kColon, kTarget, kComment } state = kStart;
    std::string key, target, prefix;
    int32_t spaces = 0;
    bool declaration = false;
    auto finishLine = [&] {
        if (!key.empty() && !target.empty())
            map_.emplace(key, target); // the first target of a key stays
        key.clear();
        target.clear();
        spaces = 0;
        state = kStart;
    };
    for (size_t i = 0; i <= size; ++i) {
        const bool end = i == size;
        const char c = end ? '\n' : data[i];
        const bool lineEnd = c == '\r' || c == '\n';
        switch (state) {
        case kStart:
            spaces = 0;
            declaration = false;
            if (lineEnd || c == ' ')
                break;
            if (c == '/') {
                if (i + 1 < size && data[i + 1] == '/') {
                    ++i;
                    state = kComment;
                } else {
                    key = "/";
                    state = kKey;
                }
            } else {
                declaration = c == '<';
                key.assign(1, c);
                state = kKey;
            }
            break;
        case kKey:
            if (declaration && c == '>') {
                prefix = "[" + std::to_string(documents_.size()) + "]";
                documents_.push_back(key.substr(1));
                key.clear();
                declaration = false;
                state = kStart;
            } else if (c == ':') {
                spaces = 0;
                state = kColon;
            } else if (c == ' ') {
                ++spaces;
            } else if (lineEnd) {
                key.clear();
                state = kStart;
            } else {
                for (; spaces > 0; --spaces)
                    put(key, ' ');
                put(key, c);
            }
            break;
        case kColon:
            if (lineEnd) {
                key.clear();
                state = kStart;
            } else if (c != ' ') {
                target = prefix;
                put(target, c);
                spaces = 0;
                state = kTarget;
            }
            break;
        case kTarget:
            if (c == ':')
                return false;
            if (c == ' ') {
                ++spaces;
            } else if (lineEnd) {
                finishLine();
            } else {
                for (; spaces > 0; --spaces)
                    put(target, ' ');
                put(target, c);
            }
            break;
        case kComment:
            if (lineEnd)
                state = kStart;
            break;
        }
    }
    return true;
}

std::string UOnlineHelp::resolve(const char* key) const
{
    if (documents_.empty() || !key)
        return {};
    size_t document = 0;
    std::string place;
    auto found = map_.find(key);
    if (found == map_.end()) {
        if (std::string(key) != "toc" && std::string(key) != "index")
            return {};
    } else {
        place = found->second;
        if (!place.empty() && place[0] == '[') {
            const size_t close = place.find(']');
            if (close != std::string::npos) {
                long number = 0;
                try {
                    number = std::stol(place.substr(1, close - 1));
                } catch (...) {
                    number = 0;
                }
                number = number < 0 ? 0 : number;
                document = size_t(number) >= documents_.size() ? documents_.size() - 1 : size_t(number);
                place = place.substr(close + 1);
            } else {
                place = place.substr(1); // a "[" without "]": the rest names the page
            }
        }
    }
    // The place is "page.html#anchor", or an anchor alone on the document's own page.
    while (!place.empty() && place[0] == '/')
        place.erase(0, 1);
    std::string page = documents_[document] + ".html", anchor;
    const size_t hash = place.find('#');
    const std::string file = hash == std::string::npos ? place : place.substr(0, hash);
    if (hash != std::string::npos)
        anchor = place.substr(hash + 1);
    if (!file.empty() && file.find(".htm") != std::string::npos)
        page = file;
    else if (!file.empty())
        anchor = file;
    // Pages never leave the help folder.
    if (page.find("..") != std::string::npos || page.find('/') != std::string::npos)
        return {};
    page = withLanguage(folder_, page);
    return fileUrl(folder_ + page, anchor);
}

bool UOnlineHelp::showHelp(const char* key)
{
    UController* controller = UController::get();
    const int32_t all = UKeyCode::kShift | UKeyCode::kAlt | UKeyCode::kCtrl;
    if (controller && key && (controller->getModifiers() & all) == all) {
        UAlert::show(key);
        return true;
    }
    const std::string url = resolve(key);
    return !url.empty() && platform::shell::openUrl(url);
}

bool UOnlineHelp::openDocumentation(const char* name, const char* folder)
{
    if (!name || !*name || std::string(name).find('/') != std::string::npos)
        return false;
    std::string where = folder ? folder : "";
    if (where.empty()) {
        char buffer[4096];
        const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (length <= 0)
            return false;
        const std::string program(buffer, size_t(length));
        where = program.substr(0, program.rfind('/') + 1) + "documentation";
    }
    if (where.back() != '/')
        where += '/';
    const char* code = getLanguage();
    std::string path = where + name;
    if (code && *code && std::string(code) != "us" && fnativefiles::exists((path + "_" + code + ".pdf").c_str()))
        path += std::string("_") + code;
    path += ".pdf";
    return fnativefiles::exists(path.c_str()) && platform::shell::openUrl(fileUrl(path, ""));
}

// --- UHelpButton ---

UHelpButton::UHelpButton() = default;

UHelpButton::UHelpButton(const URect& rect, int32_t commandId, const char* title, const char* topic)
    : UTextButton(rect, commandId, nullptr, title ? title : gOnlineHelpHelp.getText()), topic_(topic ? topic : "")
{
    getValueObject()->setTarget(this, 0);
    getValueObject()->removeDependent(this);
}

UHelpButton::UHelpButton(const UHelpButton& other) : UTextButton(other), topic_(other.topic_) {}

UHelpButton::~UHelpButton()
{
    if (getValueObject() && getValueObject()->getTarget() == this)
        getValueObject()->setTarget(nullptr, 0);
}

void UHelpButton::update(CmObject* sender, int32_t code)
{
    UValue* value = getValueObject();
    if (sender == value && code == 1 && value->getValue() != 0) {
        if (UOnlineHelp* help = UOnlineHelp::get()) {
            std::string topic = topic_;
            if (topic.empty())
                if (auto* window = fCast<UWindow>(getWindow()))
                    topic = window->getHelpTopic();
            if (!topic.empty())
                help->showHelp(topic.c_str());
        }
        value->setValue(0); // ready for the next press
        return;
    }
    UTextButton::update(sender, code);
}

void UHelpButton::setHelpTopic(const char* text)
{
    topic_ = text ? text : "";
    if (auto* window = fCast<UWindow>(getWindow()))
        window->setHelpTopic(topic_.c_str());
}

void UHelpButton::attached(UView* parent)
{
    if (!topic_.empty())
        if (auto* window = fCast<UWindow>(parent ? parent->getWindow() : nullptr))
            window->setHelpTopic(topic_.c_str());
    UTextButton::attached(parent);
}

namespace {
bool showWindowHelp(const char* topic)
{
    UOnlineHelp* help = UOnlineHelp::get();
    return help && help->showHelp(topic);
}

UControl* makeHelpButton(const URect& rect, const char* topic) { return new UHelpButton(rect, 1, nullptr, topic); }

struct HelpButtonInstaller {
    HelpButtonInstaller()
    {
        UModalDialog::setHelpButtonMaker(makeHelpButton);
        UWindow::setHelpShower(showWindowHelp);
        // The skin's "helpbutton": the scheme's button size when the element sets none.
        registerControlClass("UHelpButton", [](UIViewTemplate* e, USkinDelegate*) -> UView* {
            URect rect = e->getRect();
            if (e->isRectEmpty()) {
                UScheme* scheme = UScheme::getDefaultScheme();
                rect = URect(0, 0, scheme ? scheme->getMetric(2) : 80, scheme ? scheme->getMetric(1) : 20);
            }
            return new UHelpButton(rect, 0, *e->getText("title") ? e->getText("title") : nullptr, e->getText("locator"));
        });
    }
} gHelpButtonInstaller;
} // namespace
