// AudioFile: named attributes; a change marks the header dirty unless the file is fixed.
#include "audiofile/audiofile.h"

#include <algorithm>

#include "audiofile/audioattribute.h"

AudioAttribute* AudioFile::findAttribute(const char* name)
{
    ensureHeader();
    const char* wanted = name ? name : "";
    for (AudioAttribute* attribute : attributes_)
        if (attribute->getName().compare(wanted) == 0)
            return attribute;
    return nullptr;
}

CmObject* AudioFile::getObjectAttribute(const char* name)
{
    AudioAttribute* attribute = findAttribute(name);
    return attribute ? attribute->getObject() : nullptr;
}

bool AudioFile::getIntAttribute(const char* name, int32_t& value)
{
    AudioAttribute* attribute = findAttribute(name);
    if (!attribute || attribute->getKind() != AudioAttribute::kInt)
        return false;
    value = attribute->getInt();
    return true;
}

bool AudioFile::getFloatAttribute(const char* name, double& value)
{
    AudioAttribute* attribute = findAttribute(name);
    if (!attribute || attribute->getKind() != AudioAttribute::kDouble)
        return false;
    value = attribute->getDouble();
    return true;
}

bool AudioFile::setAttributeValue(const char* name, int32_t kind, CmObject* object, int32_t intValue,
                                  double doubleValue)
{
    // The lookup may read the header: nothing it sets may count as a change.
    const bool wasFixed = (fileFlags_ & kFixed) != 0;
    fileFlags_ |= kFixed;
    AudioAttribute* attribute = findAttribute(name);
    bool changed = false;
    if (kind == AudioAttribute::kObject) {
        if (!object) {
            if (attribute) {
                attributes_.erase(std::find(attributes_.begin(), attributes_.end(), attribute));
                attribute->release();
                changed = true;
            }
        } else if (attribute) {
            attribute->setObject(object);
            changed = true;
        } else {
            attributes_.push_back(new AudioAttribute(name, object));
            changed = true;
        }
    } else if (!attribute) {
        attributes_.push_back(kind == AudioAttribute::kInt ? new AudioAttribute(name, intValue)
                                                           : new AudioAttribute(name, doubleValue));
        changed = true;
    } else if (kind == AudioAttribute::kInt) {
        if (attribute->getKind() != AudioAttribute::kInt || attribute->getInt() != intValue) {
            attribute->setInt(intValue);
            changed = true;
        }
    } else if (attribute->getKind() != AudioAttribute::kDouble || attribute->getDouble() != doubleValue) {
        attribute->setDouble(doubleValue);
        changed = true;
    }
    setFileFlag(kFixed, wasFixed);
    if (changed)
        markDirty();
    return true;
}

bool AudioFile::setObjectAttribute(const char* name, CmObject* object)
{
    return setAttributeValue(name, AudioAttribute::kObject, object, 0, 0.0);
}

bool AudioFile::setIntAttribute(const char* name, int32_t value)
{
    return setAttributeValue(name, AudioAttribute::kInt, nullptr, value, 0.0);
}

bool AudioFile::setFloatAttribute(const char* name, double value)
{
    return setAttributeValue(name, AudioAttribute::kDouble, nullptr, 0, value);
}

bool AudioFile::removeAttribute(const char* name)
{
    AudioAttribute* attribute = findAttribute(name);
    if (!attribute)
        return false;
    attributes_.erase(std::find(attributes_.begin(), attributes_.end(), attribute));
    attribute->release();
    markDirty();
    return true;
}

void AudioFile::addAttribute(AudioAttribute* attribute)
{
    if (!attribute)
        return;
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if ((*it)->getName().compare(attribute->getName()) == 0) {
            (*it)->release();
            attributes_.erase(it);
            break;
        }
    }
    attributes_.push_back(attribute);
    markDirty();
}

void AudioFile::clearAttributes()
{
    for (AudioAttribute* attribute : attributes_)
        attribute->release();
    attributes_.clear();
}
