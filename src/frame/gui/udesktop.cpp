// The front windows of the desktop's planes.
#include "frame/gui/udesktop.h"

namespace {
CmObject* gFrontPanel = nullptr;
CmObject* gFrontWindow = nullptr;
} // namespace

CmObject* UDesktop::getFrontPanel() { return gFrontPanel; }
CmObject* UDesktop::getFrontWindow() { return gFrontWindow; }
void UDesktop::setFrontPanel(CmObject* panel) { gFrontPanel = panel; }
void UDesktop::setFrontWindow(CmObject* window) { gFrontWindow = window; }
