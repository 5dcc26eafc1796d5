// The class-information group that every class carries, declared once for all classes.
//
// In the class body:      OX_CLASS(Class, Base)            a class that can be cloned
//                         OX_ABSTRACT_CLASS(Class, Base)   clone is the abstract-operation trap
// In the class's .cpp:    OX_REGISTER_CLASS(Class, version)     registered, created by name
//                         OX_UNREGISTERED_CLASS(Class)          answers type tests, never created by name
//
// Instances answer isKindOf by name from a chain fixed at build time (own name, then each base's
// name), and isKindOf<T> by walking the parents of their class object; an unregistered class has a
// class object of its own that knows its parent, so an unregistered ancestor still counts either way.
#pragma once

#include <cstring>

class FClass;
class CmObject;

[[noreturn]] void fAbstractOperation(); // the one trap behind every abstract operation

#define OX_CLASS_COMMON(Class, Base)                                                               \
public:                                                                                            \
    using Super = Base;                                                                            \
    using OxClass = Class; /* the class whose information this is: checked by isKindOf<T> */       \
    using Base::isClass;   /* keep the typed tests visible beside the overrides below */           \
    using Base::isKindOf;                                                                          \
    static constexpr const char* kClassName = #Class;                                              \
    static const FClass& classObject();                                                            \
    const FClass& getClass() const override { return classObject(); }                             \
    bool isClass(const char* name) const override { return name && std::strcmp(name, #Class) == 0; } \
    const char* getClassName() const override { return #Class; }                                  \
    bool isKindOf(const char* name) const override                                                 \
    {                                                                                              \
        return name && (std::strcmp(name, #Class) == 0 || Base::isKindOf(name));                   \
    }

#define OX_CLASS(Class, Base)                                                                      \
    OX_CLASS_COMMON(Class, Base)                                                                   \
    CmObject* clone() const override { return new Class(*this); }                                 \
                                                                                                   \
private:

#define OX_ABSTRACT_CLASS(Class, Base)                                                             \
    OX_CLASS_COMMON(Class, Base)                                                                   \
    CmObject* clone() const override { fAbstractOperation(); }                                     \
                                                                                                   \
private:
