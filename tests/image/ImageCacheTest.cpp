// The decode cache: a file is decoded once per version and way of decoding.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

#include "image/ImageCache.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

using testsupport::MakeBitmap;
using testsupport::TTempDir;

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 255, 0);

TBitmap Solid(TColor colour)
{
    return MakeBitmap(4, 4, [=](int, int) { return colour; });
}

// A BMP asked for as a PNG is not the BMP's entry: it is decoded as a PNG,
// and fails as one.
TEST(ImageCache, KeepsEachFileAndWayOfDecodingApart)
{
    TTempDir dir;
    testsupport::WriteBmp(dir / "a.bmp", Solid(kRed));
    testsupport::WritePng(dir / "b.png", Solid(kGreen));
    TImageCache cache;
    const auto a = cache.Get(dir / "a.bmp", TDecodeAs::Bmp);
    EXPECT_ANY_THROW(cache.Get(dir / "a.bmp", TDecodeAs::Png));
    const auto b = cache.Get(dir / "b.png", TDecodeAs::Png);
    EXPECT_EQ(a->Color.Pixel(0, 0), kRed);
    EXPECT_EQ(b->Color.Pixel(0, 0), kGreen);
    EXPECT_EQ(cache.Get(dir / "a.bmp", TDecodeAs::Bmp), a);
    EXPECT_EQ(cache.Get(dir / "b.png", TDecodeAs::Png), b);
    EXPECT_EQ(cache.Hits(), 2u);
    EXPECT_EQ(cache.Misses(), 3u);
}

TEST(ImageCache, AFileOfANewStampIsReadAgain)
{
    TTempDir dir;
    const auto path = dir / "a.bmp";
    testsupport::WriteBmp(path, Solid(kRed));
    TImageCache cache;
    const auto first = cache.Get(path, TDecodeAs::Bmp, *RegularFileStamp(path));
    // Same size: only the time tells the versions apart.
    const auto time = std::filesystem::last_write_time(path);
    testsupport::WriteBmp(path, Solid(kGreen));
    std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
    const auto second = cache.Get(path, TDecodeAs::Bmp, *RegularFileStamp(path));
    EXPECT_EQ(first->Color.Pixel(0, 0), kRed);
    EXPECT_EQ(second->Color.Pixel(0, 0), kGreen);
    EXPECT_EQ(cache.Get(path, TDecodeAs::Bmp), second);
    EXPECT_EQ(cache.Misses(), 2u);
    EXPECT_EQ(cache.Hits(), 1u);
}

// Leases share the pictures; one asked for by leases alone goes with the
// last of them, one the cache itself asked for stays.
TEST(ImageCache, APictureOfLeasesAloneGoesWithTheLastOfThem)
{
    TTempDir dir;
    testsupport::WriteBmp(dir / "leased.bmp", Solid(kRed));
    testsupport::WriteBmp(dir / "kept.bmp", Solid(kGreen));
    TImageCache cache;
    auto first = cache.Lease();
    auto second = cache.Lease();
    const auto red = first->Get(dir / "leased.bmp", TDecodeAs::Bmp);
    EXPECT_EQ(second->Get(dir / "leased.bmp", TDecodeAs::Bmp), red);
    first->Get(dir / "kept.bmp", TDecodeAs::Bmp);
    cache.Get(dir / "kept.bmp", TDecodeAs::Bmp);
    EXPECT_EQ(cache.Misses(), 2u);
    EXPECT_EQ(second->Hits(), 2u);

    first.reset();
    EXPECT_TRUE(cache.Holds(dir / "leased.bmp", TDecodeAs::Bmp));
    second.reset();
    EXPECT_FALSE(cache.Holds(dir / "leased.bmp", TDecodeAs::Bmp));
    EXPECT_TRUE(cache.Holds(dir / "kept.bmp", TDecodeAs::Bmp));
    // A picture still drawn with outlives its entry.
    EXPECT_EQ(red->Color.Pixel(0, 0), kRed);
}

// Skins converted side by side ask for the same file at the same moment:
// it is decoded once, and a failure fails each of them.
TEST(ImageCache, LeasesAskingAtOnceShareOneDecode)
{
    TTempDir dir;
    testsupport::WritePng(dir / "wide.png", MakeBitmap(1024, 768, [](int x, int y) { return RGBColor(x, y, x ^ y); }));
    testsupport::WriteBytes(dir / "cut.png", testsupport::ReadText(dir / "wide.png").substr(0, 5000));
    struct TCase {
        const char* File;
        bool Fails;
    };
    for (const TCase& c : {TCase{"wide.png", false}, TCase{"cut.png", true}}) {
        SCOPED_TRACE(c.File);
        TImageCache cache;
        constexpr int kAsking = 4;
        std::vector<std::shared_ptr<TImageCache>> leases;
        for (int k = 0; k < kAsking; ++k)
            leases.push_back(cache.Lease());
        std::vector<std::shared_ptr<const TDecodedImage>> got(kAsking);
        std::atomic<int> failed{0};
        std::latch ready(kAsking);
        std::vector<std::thread> threads;
        for (int k = 0; k < kAsking; ++k)
            threads.emplace_back([&, k] {
                ready.arrive_and_wait();
                try {
                    got[k] = leases[k]->Get(dir / c.File, TDecodeAs::Png);
                } catch (const std::exception&) {
                    ++failed;
                }
            });
        for (std::thread& t : threads)
            t.join();
        if (c.Fails) {
            EXPECT_EQ(failed, kAsking);
            EXPECT_FALSE(cache.Holds(dir / c.File, TDecodeAs::Png));
            EXPECT_THROW(cache.Get(dir / c.File, TDecodeAs::Png), std::exception);
            continue;
        }
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(cache.Misses(), 1u);
        for (const auto& image : got)
            EXPECT_EQ(image, got[0]);
        // Each lease holds it, whether it decoded it or waited.
        for (int k = 0; k < kAsking - 1; ++k)
            leases[k].reset();
        EXPECT_TRUE(cache.Holds(dir / c.File, TDecodeAs::Png));
        leases.back().reset();
        EXPECT_FALSE(cache.Holds(dir / c.File, TDecodeAs::Png));
    }
}

} // namespace
