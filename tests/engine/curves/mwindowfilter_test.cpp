// Window tables against their formulas and SciPy's symmetric windows; kind changes and apply.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/curves/mwindowfilter.h"
#include "frame/base/fclassregistry.h"
#include "pyreference.h"
#include "support/missingtool.h"

namespace {

double formula(uint32_t kind, int n, int count)
{
    const double a = 2 * M_PI * n / (count - 1);
    switch (kind) {
    case 1: return 0.54 - 0.46 * std::cos(a);
    case 2: return 0.5 - 0.5 * std::cos(a);
    case 3: return 1 - std::fabs(n - (count - 1) / 2.0) / ((count - 1) / 2.0);
    case 4: return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
    case 5: return 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
    default: return 1.0;
    }
}

const char* const kScipyName[] = {"boxcar", "hamming", "hann", "bartlett", "blackman", "blackmanharris"};

} // namespace

TEST(MWindowFilter, TablesFollowTheirFormulas)
{
    for (uint32_t kind = 0; kind <= 5; ++kind)
        for (int count : {2, 9, 64, 2047}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " count " << count);
            MWindowFilter filter(kind, count);
            ASSERT_EQ(filter.getTable().size(), size_t(count));
            for (int n = 0; n < count; ++n)
                ASSERT_NEAR(filter.getTable()[size_t(n)], formula(kind, n, count), 2e-6) << n;
        }
}

TEST(MWindowFilter, TablesAgreeWithScipy)
{
    if (!pyref::available("numpy scipy"))
        SKIP_FOR_MISSING_TOOL() << "SciPy is not installed";
    const int count = 257;
    std::string script = "from scipy.signal import get_window\n";
    for (const char* name : kScipyName)
        script += std::string("out(get_window('") + name + "', " + std::to_string(count) + ", fftbins=False))\n";
    const auto reference = pyref::run(script);
    ASSERT_EQ(reference.size(), size_t(6 * count));
    for (uint32_t kind = 0; kind <= 5; ++kind) {
        MWindowFilter filter(kind, count);
        for (int n = 0; n < count; ++n)
            ASSERT_NEAR(filter.getTable()[size_t(n)], reference[kind * count + size_t(n)], 2e-6) << kScipyName[kind] << n;
    }
}

TEST(MWindowFilter, EndsAndCentres)
{
    MWindowFilter hamming;
    EXPECT_EQ(hamming.getLength(), 2048);
    EXPECT_EQ(hamming.getKind(), 1u);
    EXPECT_NEAR(hamming.getTable()[0], 0.08, 1e-6);
    EXPECT_NEAR(hamming.getTable()[2047], 0.08, 1e-6);
    EXPECT_NEAR(hamming.getTable()[1024], 1.0, 1e-5);

    EXPECT_NEAR(MWindowFilter(2, 100).getTable()[99], 0.0, 1e-7);
    EXPECT_NEAR(MWindowFilter(4, 100).getTable()[0], 0.0, 1e-7);
    EXPECT_NEAR(MWindowFilter(5, 100).getTable()[99], 0.00006, 1e-7);
    const std::vector<float> triangle = MWindowFilter(3, 9).getTable();
    EXPECT_EQ(triangle, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
}

TEST(MWindowFilter, ShortTablesAndUnknownKindsAreDefined)
{
    EXPECT_EQ(MWindowFilter(1, 1).getTable(), std::vector<float>{1.0f});
    EXPECT_TRUE(MWindowFilter(3, 0).getTable().empty());
    EXPECT_TRUE(MWindowFilter(2, -5).getTable().empty());
    EXPECT_EQ(MWindowFilter(9, 3).getTable(), std::vector<float>(3, 1.0f));
}

TEST(MWindowFilter, ChangeKindApplyAndClone)
{
    MWindowFilter filter(2, 16);
    const std::vector<float> hann = filter.getTable();
    EXPECT_FALSE(filter.changeKind(2));
    EXPECT_EQ(filter.getTable(), hann);
    EXPECT_TRUE(filter.changeKind(0));
    EXPECT_EQ(filter.getTable(), std::vector<float>(16, 1.0f));
    filter.setKind(2); // stored only
    EXPECT_EQ(filter.getTable(), std::vector<float>(16, 1.0f));

    // A block of another length gets its own table; the length stays.
    std::vector<float> block(9, 2.0f);
    ASSERT_TRUE(filter.apply(block.data(), block.data(), 9));
    EXPECT_EQ(filter.getLength(), 16);
    EXPECT_FLOAT_EQ(block[0], 0.0f);
    EXPECT_FLOAT_EQ(block[4], 2.0f);
    EXPECT_FALSE(filter.apply(nullptr, block.data(), 9));

    std::unique_ptr<CmObject> copy(filter.clone());
    auto* other = dynamic_cast<MWindowFilter*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTable(), filter.getTable());
    EXPECT_NE(other->getTable().data(), filter.getTable().data());

    std::unique_ptr<CmObject> made(FClassRegistry::get()->createObject("MWindowFilter"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("CmObject"));
}
