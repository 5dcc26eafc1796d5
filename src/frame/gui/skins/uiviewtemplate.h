// UIViewTemplate: a named view template of the skin description: its attributes ("buttons",
// "help", ...) and the maker of its view tree for a delegate.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "frame/base/cmobject.h"

class USkinDelegate;
class UView;

// Until the skin's parser makes templates from skin files, a template's views are made by code
// handed in with it. Owned by the description that holds it. Main thread.
class UIViewTemplate : public CmObject {
    OX_CLASS(UIViewTemplate, CmObject)
public:
    // Makes a new view tree (one reference for the caller) whose named controls ask the delegate for
    // their values; null when it cannot.
    using Maker = std::function<UView*(USkinDelegate* delegate)>;

    UIViewTemplate() = default;
    UIViewTemplate(const char* name, Maker maker) : name_(name ? name : ""), maker_(std::move(maker)) {}
    UIViewTemplate(const UIViewTemplate& other) = default;

    const char* getName() const { return name_.c_str(); }
    // The attribute's text, or null when the template lacks it.
    const char* getAttribute(const char* name) const;
    void setAttribute(const char* name, const char* value);
    UView* createView(USkinDelegate* delegate) const;

private:
    std::string name_;
    Maker maker_;
    std::map<std::string, std::string> attributes_;
};
