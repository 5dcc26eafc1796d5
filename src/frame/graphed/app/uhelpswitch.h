// UHelpSwitch: a switch with a caption that shows its fixed help topic when switched on.
#pragma once

#include <string>

#include "frame/gui/skinned/utextswitch.h"

// Its topic also becomes the topic of the window it joins. Main thread.
class UHelpSwitch : public UTextSwitch {
    OX_CLASS(UHelpSwitch, UTextSwitch)
public:
    UHelpSwitch();
    // Title null: the translated "Help". Value null: a fresh on/off value.
    UHelpSwitch(const URect& rect, const char* title, const char* topic, UValue* value);
    UHelpSwitch(const UHelpSwitch& other);
    ~UHelpSwitch() override;

    // Keeps the topic; a switch already in a window gives it to the window (also an empty one).
    void setHelpTopic(const char* text);
    const char* getHelpTopic() const { return topic_.c_str(); }
    // Switching on shows the topic (never the window's).
    void update(CmObject* sender, int32_t code) override;
    void attached(UView* parent) override;

private:
    std::string topic_;
};
