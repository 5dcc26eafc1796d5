// PApplication and the Help menu: the help's contents and the documents open with the desktop's
// opener; when that cannot be done the user is told instead of nothing happening.
#include <string>

#include "frame/base/utranslator.h"
#include "frame/graphed/app/uonlinehelp.h"
#include "frame/gui/controls/ualert.h"
#include "program/papp.h"
#include "program/pmenutexts.h"

namespace {
UTranslatableString gNoHelp("The help cannot be shown: no program to open web pages was found (xdg-open).");
UTranslatableString gNoDocument("The document \"%s\" is not installed.");

// The pattern with its "%s" replaced by the name.
std::string withName(const char* pattern, const char* name)
{
    std::string text = pattern;
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, name);
}
} // namespace

void PApplication::showHelpItem(int32_t tag)
{
    UOnlineHelp* help = UOnlineHelp::get();
    if (tag == kHelpContents) {
        if (!help || !help->showHelp("toc"))
            (void)UAlert::show(gNoHelp.getText());
        return;
    }
    const bool gettingStarted = tag == kHelpGettingStarted;
    if (help && UOnlineHelp::openDocumentation(gettingStarted ? "Getting_Started" : "Operation_Manual"))
        return;
    const char* title = gettingStarted ? menutext::help::gettingStarted.getText()
                                       : menutext::help::operationManual.getText();
    (void)UAlert::show(withName(gNoDocument.getText(), title).c_str());
}
