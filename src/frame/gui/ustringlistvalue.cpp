// UStringListValue: the list of texts behind a choice.
#include "frame/gui/ustringlistvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UStringListValue, 1)

const char* UStringListValue::getStringAt(int32_t index) const
{
    if (index < 0 || index >= countStrings())
        return nullptr;
    return strings_[static_cast<size_t>(index)].c_str();
}

bool UStringListValue::containsString(const char* text) const
{
    if (!text)
        return false;
    for (const std::string& s : strings_)
        if (s == text)
            return true;
    return false;
}
