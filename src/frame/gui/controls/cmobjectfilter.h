// CmObjectFilter: a search criterion of the finder, with the view that edits its settings.
#pragma once

#include "frame/base/cmobject.h"

class UView;

// Reference counted; owned by the finder whose filter list holds it. Set up and edited on the main
// thread; matches is called on the thread that runs the search, while its editor is locked.
class CmObjectFilter : public FShared {
    OX_ABSTRACT_CLASS(CmObjectFilter, FShared)
public:
    CmObjectFilter() = default;

    // True when the candidate passes the criterion.
    virtual bool matches(CmObject* candidate) = 0;
    // The translated name shown in the finder's filter menu.
    virtual const char* getName() = 0;
    // A new view that edits the settings, or null when there are none.
    virtual UView* createEditor() = 0;
    // Before a search (finished false) the filter takes its settings from the editor and locks it;
    // after the search (finished true) it unlocks it.
    virtual void applyEditor(UView* editor, bool finished);

protected:
    CmObjectFilter(const CmObjectFilter& other) = default;
};
