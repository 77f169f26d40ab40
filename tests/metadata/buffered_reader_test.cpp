/*
 * Tests BufferedReader over an in-memory source with a 1024-byte buffer, far smaller than the
 * data, so reads, peeks and seeks cross buffer boundaries. A script of steps is replayed while a
 * shadow position is kept. Every result is compared with the bytes at that position in the source.
 * skip_to is checked for finding a byte value across refills and stopping on it.
 */
#include "builders.hpp"

#include "file_lib/readers/buffered_reader.hpp"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using file_lib::readers::BufferedReader;
using file_lib::readers::MemorySource;

// The i / 251 term shifts the pattern by one every 251 bytes, so bytes 256 apart differ: index 0
// gives 0, index 256 gives (1792 + 1) mod 256 = 1. A read from a wrong offset then shows.
ByteVector counting_bytes(std::size_t size)
{
    ByteVector bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>(i * 7 + i / 251);
    return bytes;
}

// Every read must give the bytes at the reader's position, however the buffer, seeks and direct
// reads interleave.
TEST(BufferedReader, ReadsWhatLiesAtItsPosition)
{
    auto file = counting_bytes(50'000);
    MemorySource source(file);
    BufferedReader reader(source, 1024);
    struct Step {
        enum { seek, skip, read, peek, peek_last } kind;
        std::uint64_t amount;
    };
    const Step steps[] = {
        { Step::peek, 600 }, { Step::read, 10 }, { Step::read, 1500 }, { Step::skip, 100 }, { Step::read, 5000 },
        { Step::seek, 20 }, { Step::read, 1 }, { Step::seek, 7000 }, { Step::peek, 1024 }, { Step::skip, 1000 },
        { Step::read, 30 }, { Step::seek, 49'990 }, { Step::read, 20 }, { Step::seek, 60'000 }, { Step::read, 5 },
        // The last bytes wanted, behind buffered ones where they fit there and moved to the front where not.
        { Step::seek, 30'000 }, { Step::peek_last, 100 }, { Step::read, 6 }, { Step::peek_last, 500 }, { Step::read, 8 },
        { Step::peek_last, 1020 }, { Step::read, 1020 }, { Step::read, 3 }, { Step::skip, 24 }, { Step::read, 2000 },
    };
    // The shadow position is moved by seeks, skips and the count read returns; peeks leave it
    // where it is.
    std::uint64_t position = 0;
    for (auto const& step : steps) {
        SCOPED_TRACE(testing::Message() << "step at " << position);
        switch (step.kind) {
        case Step::seek:
            // Seeking past the end, as to 60'000, must still succeed; reads there then give
            // nothing.
            ASSERT_TRUE(reader.seek(step.amount));
            position = step.amount;
            break;
        case Step::skip:
            ASSERT_TRUE(reader.skip(step.amount));
            position += step.amount;
            break;
        case Step::peek:
        case Step::peek_last:
        case Step::read: {
            ByteVector expected;
            // Past the end, expected stays empty; near the end it is cut to what remains, so 20
            // bytes asked at 49'990 expect 10.
            if (position < file.size())
                expected.assign(file.begin() + static_cast<std::ptrdiff_t>(position),
                    file.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(file.size(), position + step.amount)));
            ByteVector got;
            if (step.kind != Step::read) {
                auto peeked = step.kind == Step::peek ? reader.peek(step.amount) : reader.peek_last(step.amount);
                ASSERT_TRUE(peeked);
                got.assign(peeked->begin(), peeked->end());
            } else {
                got.resize(step.amount);
                // read may give fewer bytes than asked. The vector is shrunk to the count, and the
                // position moves by that count.
                auto count = reader.read(got);
                ASSERT_TRUE(count);
                got.resize(*count);
                position += *count;
            }
            EXPECT_EQ(got, expected);
            break;
        }
        }
        EXPECT_EQ(reader.position(), position);
    }
}

// The JPEG reader passes over scan data with this, so it must find the byte across buffer refills
// and leave it unread.
TEST(BufferedReader, SkipsToTheNextByteOfAValue)
{
    // 0xFF bytes sit at the start and on both sides of the first buffer boundary, 1023 and 1024.
    ByteVector file(5000, std::byte { 0x11 });
    for (std::size_t at : { 0u, 5u, 1023u, 1024u, 3000u })
        file[at] = std::byte { 0xFF };
    MemorySource source(file);
    BufferedReader reader(source, 1024);
    for (std::uint64_t at : { 0u, 5u, 1023u, 1024u, 3000u }) {
        auto found = reader.skip_to(0xFF);
        ASSERT_TRUE(found);
        EXPECT_TRUE(*found) << at;
        // skip_to stops on the byte itself, leaving it for the read that follows.
        EXPECT_EQ(reader.position(), at);
        auto byte = reader.read_byte();
        ASSERT_TRUE(byte);
        EXPECT_EQ(*byte, std::optional<std::uint8_t>(0xFF)) << at;
    }
    // With no 0xFF left, it succeeds with false and leaves the reader at the end of the data.
    auto past_the_last = reader.skip_to(0xFF);
    ASSERT_TRUE(past_the_last);
    EXPECT_FALSE(*past_the_last);
    EXPECT_EQ(reader.position(), file.size());
}

} // namespace
} // namespace velmora::test
