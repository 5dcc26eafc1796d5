// The project window: opening a project's main window (the editor of kind 0 of
// its document) and finding its arrange controller.
#pragma once

#include <cstdint>

class CmObject;
class PArrangeController;
class PArrangement;
class UWindow;

// Kind 0 opens the project window of the document over the desktop's frame client area and shows
// it; kind 1 opens its project browser (or fronts the open one) as a child window of the project
// window, null without a project window. Null for another kind of editor, a document without a
// root or when there is no desktop. The desktop owns the windows.
CmObject* openProjectWindow(PArrangement& document, int32_t kind);

// The arrange controller of a project window; null for any other window.
PArrangeController* findArrangeController(UWindow* window);

// The arrange controller of the project window of that project root (null: the active project's);
// null for anything but a root or when the project has no window. In parrwindfactories.cpp.
PArrangeController* findArrangeControllerForRoot(CmObject* model);

// Lays out the document's new project window from the layout its root carries ('WLay'); the other
// windows of the layout follow at the window's first activation. False when there is none to apply.
// In parrwindfactories.cpp.
bool applyProjectLayoutToWindow(PArrangement& document);
