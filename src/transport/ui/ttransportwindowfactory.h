// TTransportWindowFactory: the transport panel's part in window layouts; and the start-up that
// gives the panel its default place and opens it when the program has started.
#pragma once

#include "frame/gui/core/uwindowfactory.h"

// One static instance; main thread.
class TTransportWindowFactory : public UWindowFactory {
public:
    static TTransportWindowFactory& get();

    const char* getFactoryID() const override { return "TransportWindow"; }
    bool ownsWindow(UWindow* window) override;
    // The panel is the program's, not a project's: it belongs to every context.
    bool belongsTo(UWindow* window, CmObject* context) override;
    // The open panel, else a new one of the transport device (shown).
    UWindow* createWindow(CmObject* context) override;
};

// Stores the panel's default "Location" (centred above the screen's bottom) when none is stored.
bool initTransportWindowDefaults();
// Opens the transport panel as the last step of the program's start-up; true.
bool openTransportPanelAtStartUp();
