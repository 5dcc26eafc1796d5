// The seam through which attribute sets reach the XML object reader: whether a reader is reading
// now, and what its placeholders (FXmlReference, FXmlObject) stand for.
#pragma once

class CmObject;

// The XML object archive answers by default; install replaces it (a test's stand-in) and install
// of null brings the default back. Called on the thread that reads.
class FAttributePlaceholders {
public:
    virtual ~FAttributePlaceholders() = default;
    // True while an XML object archive is the current reader.
    virtual bool isReading() const = 0;
    // A new reference to the object that an FXmlReference or FXmlObject stands for, or null.
    virtual CmObject* resolve(CmObject* placeholder) = 0;
    // The same, when the object is of that kind (null: any). The default asks resolve and checks
    // afterwards; the archive checks the class before it makes anything.
    virtual CmObject* resolveOfKind(CmObject* placeholder, const char* kind);

    static void install(FAttributePlaceholders* placeholders);
    static FAttributePlaceholders* get();
};

// An FXmlReference or FXmlObject becomes its object with a new reference (null when it cannot be
// resolved, or is not of the kind given); any other object, null included, comes back unchanged.
CmObject* resolveXmlReference(CmObject* object, const char* kind = nullptr);
// True for the two placeholder classes.
bool isXmlPlaceholder(const CmObject* object);
