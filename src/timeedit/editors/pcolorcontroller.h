// PColorController, the keeper of the event colour sets: the default "Event Colors" in the settings,
// the set attached to a project's event, the "Colorize" menu and the standard palette.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FDefaults;
class MEvent;
class PColorMenuController;
class UColorSet;
class UValue;

// One instance, made by the start-up initialiser and deleted by the terminator; main thread.
class PColorController : public CmObject {
    OX_ABSTRACT_CLASS(PColorController, CmObject)
public:
    // The attribute of an event that holds its project's colour set.
    static const uint32_t kEventColorsId;
    static constexpr const char* kSection = "PColorController";
    static constexpr const char* kEventColorsKey = "Event Colors";

    PColorController();
    PColorController(const PColorController&) = delete;
    PColorController& operator=(const PColorController&) = delete;
    ~PColorController() override;

    // The instance between start-up and shut-down; null outside.
    static PColorController* get();
    // Makes the instance and, in an empty settings section, stores the 16 default colours.
    static bool registerDefaults();
    static bool unregister();
    // The settings section (created on demand); null without a settings pool.
    static FDefaults* getSection();
    // A new set with the 16 default event colours (one reference for the caller).
    static UColorSet* makeDefaultEventColors();

    // The event's own set, else the settings' default attached to the event; null without one.
    UColorSet* getEventColors(MEvent* event);
    // The 30-colour palette of the set-up dialog, made on first use.
    UColorSet* getStandardColors();
    // The "colorMenu" value of a menu controller made on first use; null without a colour set.
    UValue* getColorMenu(MEvent* event);

private:
    FRef<PColorMenuController> menu_;
    FRef<UColorSet> standard_;
};
