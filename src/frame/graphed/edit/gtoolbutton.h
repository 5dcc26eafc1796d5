// Tool buttons (plain, with options, with several tools) and the tool group that holds them in a
// tool bar, one button on at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/ucontrol.h"

class GTool;
class UBitmap;

// A two-state switch (value 0 off, 1 on) that shows its tool and announces it to its window with
// "Set Tool" when it goes on. Owns one reference to its tool. Main thread.
class GToolButton : public UControl {
    OX_CLASS(GToolButton, UControl)
public:
    GToolButton();
    // Takes over the caller's reference of the tool.
    GToolButton(const URect& rect, UBitmap* bitmap, GTool* tool, int32_t style);
    GToolButton(const GToolButton& other);
    ~GToolButton() override;

    // (0, 0, width - 1, height / 4) of the button bitmap; 30 x 30 without one.
    static void getButtonRect(UBitmap* bitmap, URect& out);

    GTool* getTool() const { return tool_.get(); }
    // The skin's face strip, or null when the face is drawn plainly.
    UBitmap* getFace() const { return face_.get(); }
    bool isOn() { return getValue() == getMax(); }
    void update(CmObject* sender, int32_t code) override;
    void attached(UView* parent) override;
    bool onMouseDown(const UPoint& where) override;
    bool draw(const URect& update) override;

protected:
    // The switch's own press: an off button goes on. False when it was on already.
    bool switchOn();
    void announceTool();
    // The icon shown (the tool's, an option's), or null to show the title.
    virtual UBitmap* getShownIcon() const { return icon_.get(); }

    FRef<GTool> tool_;
    FRef<UBitmap> icon_;
    FRef<UBitmap> face_;
    int32_t style_ = 0;
};

// A tool button with a menu of options for its tool, announced with "ToolConfigure".
class GOptionToolButton : public GToolButton {
    OX_CLASS(GOptionToolButton, GToolButton)
public:
    GOptionToolButton() = default;
    GOptionToolButton(const URect& rect, UBitmap* bitmap, GTool* tool);

    void addOption(const char* name, int32_t tag, UBitmap* bitmap);
    // Outside the options nothing happens; a window answering below 1 vetoes the change.
    void selectOption(int32_t index, bool tellWindow);
    int32_t countOptions() const { return static_cast<int32_t>(options_.size()); }
    int32_t getCurrentOption() const { return current_; }
    bool onMouseDown(const UPoint& where) override;

private:
    struct Option {
        std::string name;
        int32_t tag;
        UBitmap* bitmap; // not retained
    };
    UBitmap* getShownIcon() const override;
    std::vector<Option> options_;
    int32_t current_ = 0;
};

// Several tools behind one button; the chosen one is shown and announced.
class GMultiToolButton : public GToolButton {
    OX_CLASS(GMultiToolButton, GToolButton)
public:
    GMultiToolButton() = default;
    GMultiToolButton(const URect& rect, UBitmap* bitmap, GTool* first);
    GMultiToolButton(const GMultiToolButton& other);
    ~GMultiToolButton() override;

    // Takes over the caller's reference.
    void addTool(GTool* tool);
    void setTool(GTool* tool);
    bool selectToolByClass(const char* className);
    void selectToolAt(int32_t index);
    int32_t countTools() const { return static_cast<int32_t>(tools_.size()); }
    GTool* getToolAt(int32_t index) const;
    int32_t getCurrentTool() const { return current_; }
    bool onMouseDown(const UPoint& where) override;

private:
    void switchOffAndOn();
    std::vector<GTool*> tools_; // one reference each; the shown tool is one of them
    int32_t current_ = 0;
};

// A row of tool buttons of which one is on. Main thread.
class GToolGroup : public UView {
    OX_CLASS(GToolGroup, UView)
public:
    GToolGroup() : GToolGroup(0) {}
    explicit GToolGroup(int32_t left);

    // Each takes over the caller's reference of the tool.
    bool addTool(GTool* tool);
    GOptionToolButton* addOptionTool(GTool* tool);
    GMultiToolButton* addMultiTool(GTool* tool);
    // Switches on the button holding a tool of exactly that class.
    bool selectTool(const char* className);
    bool hasTool(const char* className) const;
    bool selectAt(int32_t index);
    UControl* getControlAt(int32_t index) const;
    int32_t countToolButtons() const;
    // Among the tool buttons only; -1 when none is on.
    int32_t getSelectedIndex() const;
    UValue* getValueAt(int32_t index) const;
    UBitmap* getToolIconAt(int32_t index) const;
    GTool* getToolAt(int32_t index) const;
    // Among every control child: the one on, and its option or listed tool.
    void getSelection(int32_t& index, int32_t& subIndex) const;
    void select(int32_t index, int32_t subIndex);
    // The radio rule: a button that went on turns the others off.
    void buttonSwitchedOn(UControl* button);

    void attached(UView* parent) override;
    int32_t handleMessage(FMessage& message) override;

private:
    void addButton(GToolButton* button);
    UView* childAt(int32_t index) const;
};
