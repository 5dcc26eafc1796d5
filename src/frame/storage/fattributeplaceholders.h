// The seam through which attribute sets reach the XML object reader: whether a reader is reading
// now, and what its placeholders (FXmlReference, FXmlObject) stand for.
#pragma once

class CmObject;

// Installed once by the XML object reader's module, for the life of the process; called on the
// thread that reads. Without one, no reader is reading and placeholders resolve to nothing.
class FAttributePlaceholders {
public:
    virtual ~FAttributePlaceholders() = default;
    // True while an XML object archive is the current reader.
    virtual bool isReading() const = 0;
    // A new reference to the object that an FXmlReference or FXmlObject stands for, or null.
    virtual CmObject* resolve(CmObject* placeholder) = 0;

    static void install(FAttributePlaceholders* placeholders);
    static FAttributePlaceholders* get();
};

// An FXmlReference or FXmlObject becomes its object with a new reference (null when it cannot be
// resolved); any other object, null included, comes back unchanged.
CmObject* resolveXmlReference(CmObject* object);
// True for the two placeholder classes.
bool isXmlPlaceholder(const CmObject* object);
