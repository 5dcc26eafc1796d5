// Building the views of a plug-in's skin description: the reader that turns the description's text
// into view templates, and the modal dialog a plug-in runs through the host.
#pragma once

#include <cstdint>

struct IUnknown;
class UIDescription;
class USkinDelegate;
class UView;

namespace UPlugDescription {
// Turns a skin text into a description (one reference for the caller), or null. The skin engine
// installs its reader; without one no description can be read and plug-ins show no such views.
using Reader = UIDescription* (*)(const char* text, int32_t size);
Reader setReader(Reader reader);
UIDescription* read(const char* text, int32_t size);

// A new view tree from the named template, its controls bound through the delegate; null when the
// template is missing or makes nothing.
UView* createView(UIDescription* description, const char* name, USkinDelegate* delegate);

// The host's dialog service: builds the named view of the description with the plug-in's
// controller and runs it in a UPlugDialog. True only when the user pressed OK.
bool runDialog(const char* viewName, const char* skinDescription, IUnknown* controller, const char* helpTopic);
} // namespace UPlugDescription
