#include "builders.hpp"
#include "files_api/list_files.hpp"
#include "local_zone.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace velmora::test;
using velmora::files_api::get_files_from_paths;

namespace {

using namespace std::chrono;

// An MP4 file whose movie header gives when as its creation time.
ByteVector mp4_made_at(sys_seconds when)
{
    constexpr std::int64_t seconds_1904_to_1970 = 2'082'844'800;
    auto created = static_cast<std::uint32_t>(when.time_since_epoch().count() + seconds_1904_to_1970);
    auto mvhd = full_box("mvhd", 0, be32(created) + be32(created) + be32(1000) + be32(0) + ByteVector(80));
    return ftyp("mp42", {"isom"}) + box("moov", mvhd);
}

sys_seconds utc(year_month_day day, hours hour, minutes minute = 0min) { return sys_days {day} + hour + minute; }

// The zone is loaded once for a whole listing, and its rules still give each date the offset in
// force at that instant: winter, summer and both changes of one year in one listing.
TEST(VideoDates, ListedUnderAZoneWithSummerTimeInBothSeasons)
{
    struct Case {
        sys_seconds when;
        const char* berlin;
        const char* shanghai;
    };
    const Case cases[] = {
        {utc(2024y / January / 15, 12h), "2024-01-15 13:00:00", "2024-01-15 20:00:00"},
        {utc(2024y / July / 15, 12h), "2024-07-15 14:00:00", "2024-07-15 20:00:00"},
        {utc(2024y / March / 31, 0h, 59min) + 59s, "2024-03-31 01:59:59", "2024-03-31 08:59:59"},
        {utc(2024y / March / 31, 1h), "2024-03-31 03:00:00", "2024-03-31 09:00:00"},
        {utc(2024y / October / 27, 0h, 30min), "2024-10-27 02:30:00", "2024-10-27 08:30:00"},
        {utc(2024y / October / 27, 1h, 30min), "2024-10-27 02:30:00", "2024-10-27 09:30:00"},
    };
    ScratchDir dir;
    std::vector<std::string> owned;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto bytes = mp4_made_at(cases[i].when);
        owned.push_back(dir.write("clip" + std::to_string(i) + ".mp4",
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }
    const std::vector<std::string_view> paths(owned.begin(), owned.end());

    // A zone set between two listings counts for the second.
    for (const char* zone : {"Europe/Berlin", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        LocalZone local(zone);
        auto files = get_files_from_paths(paths);
        ASSERT_TRUE(files) << files.error();
        ASSERT_EQ(files->size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& record = (*files)[i];
            ASSERT_TRUE(record.exif_data) << *record.exif_error;
            EXPECT_EQ(record.exif_data->date, std::string(zone[0] == 'E' ? cases[i].berlin : cases[i].shanghai))
                << record.pathname;
        }
    }
}

} // namespace
