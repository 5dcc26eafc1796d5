// The preference page of the edit modifiers ("Tool Modifiers" under "Editing"): the preference
// with its working copy and settings file, and the view that assigns combinations to actions.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/uview.h"

class GEditModifierPool;
class GEditModifiers;
class UMatrixView;
class UTextButton;
class UTextDisplay;

// Owned by the preference manager; main thread. Edits go to a working copy made when the page is
// shown and reach the global pool only through apply.
class GEditModifierPreference : public GPreference {
    OX_CLASS(GEditModifierPreference, GPreference)
public:
    GEditModifierPreference();
    GEditModifierPreference(const GEditModifierPreference& other);
    ~GEditModifierPreference() override;

    static const char* pagePath();

    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    void restoreDefaults() {}
    // Copies the working copy into the global pool (only what the pool knows).
    void apply() override;
    // A new page view on the working copy (made from the global pool when missing), at least 350 wide.
    UView* createView(const URect& rect) override;
    // Drops the working copy with any edits not applied.
    void endEdit();
    bool getHelpTopic(CmCString& out) const;
    // The settings file "Edit Modifiers".
    bool saveSettings();
    bool loadSettings();
    void load() override { loadSettings(); }
    void save() override { saveSettings(); }
    GEditModifierPool* getWorkingCopy() const { return working_.get(); }

private:
    FRef<GEditModifierPool> working_;
};

// The page: categories on the left, their actions with combinations on the right, the keys held
// now below, and "Assign". Idle polls read the held keys while attached. Main thread.
class GEditModifierView : public UView {
    OX_CLASS(GEditModifierView, UView)
public:
    GEditModifierView(const URect& rect, GEditModifierPool* pool);
    GEditModifierView(const GEditModifierView& other) = default;
    ~GEditModifierView() override;

    void update(CmObject* sender, int32_t code) override;
    bool onIdle() override;
    void removed(UView* parent) override;
    void attached(UView* parent) override;

    void fillCategories();
    // Shows the actions of the category of that row.
    void selectCategory(int32_t row);
    // Gives the selected action the held combination, asking first when another action of the
    // category has it.
    void assign();
    GEditModifiers* getCurrentCategory() const;
    int32_t getHeldCombination() const { return held_; }
    UMatrixView* getActionTable() const { return table_; }
    UMatrixView* getCategoryList() const { return categories_; }
    UTextButton* getAssignButton() const { return assignButton_; }
    const char* getHeldText() const;

private:
    class CategoryDef;
    class ActionDef;

    GEditModifierPool* pool_ = nullptr; // not retained
    UMatrixView* categories_ = nullptr;
    UMatrixView* table_ = nullptr;
    ActionDef* actionDef_ = nullptr; // owned by the table
    UTextDisplay* heldDisplay_ = nullptr;
    UTextButton* assignButton_ = nullptr;
    int32_t held_ = 0;
};

// Lets the global pool register the "Tool Modifiers" preference with its first category.
void enableEditModifierPreference();
