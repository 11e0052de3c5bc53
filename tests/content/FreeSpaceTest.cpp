#include <gtest/gtest.h>

#include <limits>

#include "content/BundleCache.h"
#include "platform/device/FreeSpace.h"
#include "support/FrameDriver.h"

namespace
{
TEST(FreeSpaceTest, StatisticsOfTheDataFolderAndTheOverride)
{
    TestSupport::FrameDriver driver;
    EXPECT_GT(Device::FreeSpace::Available(driver.DataPath()), 0u);
    EXPECT_EQ(BundleCaching::BundleCache::GetDiskFreeSpace(),
              Device::FreeSpace::Available(driver.DataPath()));

    Device::FreeSpace::SetOverride(5ull * 1024 * 1024 * 1024);
    EXPECT_EQ(BundleCaching::BundleCache::GetDiskFreeSpace(), 5ull * 1024 * 1024 * 1024);
    Device::FreeSpace::SetOverride(std::nullopt);
    EXPECT_FALSE(Device::FreeSpace::Override());
}

TEST(FreeSpaceTest, ProductIsFormedInSixtyFourBits)
{
    // More than 2^31 bytes: 4 KiB blocks, 3 million of them.
    EXPECT_EQ(Device::FreeSpace::Product(3'000'000, 4096), 12'288'000'000ull);
    EXPECT_EQ(Device::FreeSpace::Product(std::numeric_limits<uint64_t>::max(), 2),
              std::numeric_limits<uint64_t>::max());
}

TEST(FreeSpaceTest, UnreadableFolderHasNoSpace)
{
    EXPECT_EQ(Device::FreeSpace::Available("/no/such/folder/at/all"), 0u);
}
}  // namespace
