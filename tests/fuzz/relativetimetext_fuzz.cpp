// Fuzz target: text typed or pasted into a relative time field, read as a musical distance and as
// a linear time, for a note that starts inside a bar and one at the very end of the tick range.
#include "fuzzsupport.h"

#include <string>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "transport/tdefaulttracks.h"

namespace {

class FuzzNote : public MEvent {
public:
    explicit FuzzNote(double start) : start_(start) {}
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }

private:
    double start_;
    double length_ = 480.0;
};

} // namespace

void fuzz::makeSeeds()
{
    addSeed("bars", std::string("1.2.3.4"));
    addSeed("negative", std::string("- 0.1"));
    addSeed("seconds", std::string("00:00:01.500"));
    addSeed("long", std::string("99999999999999999999.1"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MRelativeTimeValue::Distance distance;
    (void)MRelativeTimeValue::parseDistance(text.c_str(), distance);

    auto tempo = fAdopt(new TDefaultTempoTrack);
    auto signature = fAdopt(new TDefaultSignatureTrack);
    auto root = fAdopt(new MRoot);
    root->setInterfaces(tempo.get(), signature.get());
    auto node = fAdopt(new MListNode("Part"));
    node->setDomainValue(TTimeDomain(tempo.get(), signature.get()));
    auto context = fAdopt(new MContext(root.get(), node.get()));
    const TTimeDomain displays[] = {TTimeDomain(tempo.get(), signature.get()), TTimeDomain::seconds()};
    for (double start : {1000.0, 2147483000.0}) {
        FuzzNote note(start);
        for (int32_t anchor = 0; anchor < 3; ++anchor) {
            for (const TTimeDomain& display : displays) {
                auto value = fAdopt(new MRelativeTimeValue(&note, context.get(), anchor, false));
                value->setDomain(display);
                value->setText(text.c_str());
                CmCString shown;
                value->getText(shown);
                (void)value->getValue();
            }
        }
    }
    return 0;
}
