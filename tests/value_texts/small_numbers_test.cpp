#include "file_lib/small_numbers.hpp"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace velmora::file_lib {
namespace {

    std::vector<int> elements_of(const SmallNumbers<int>& numbers) { return { numbers.begin(), numbers.end() }; }

    // Lengths on both sides of what is held in place, filled one at a time, then copied and moved:
    // a copy or move that kept pointing at its source's place would read freed or stale elements.
    TEST(SmallNumbers, KeepsEveryElementInOrderWhereverItIsHeld)
    {
        for (int length : { 0, 1, 3, 4, 5, 9, 300 }) {
            std::vector<int> expected;
            SmallNumbers<int> numbers;
            numbers.reserve(length == 300 ? 0 : static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) {
                numbers.push_back(i * 7 - 3);
                expected.push_back(i * 7 - 3);
            }
            EXPECT_EQ(elements_of(numbers), expected) << length;
            EXPECT_EQ(numbers.empty(), length == 0);
            if (length > 0) {
                EXPECT_EQ(numbers.front(), -3);
                EXPECT_EQ(numbers[static_cast<std::size_t>(length - 1)], expected.back());
            }

            SmallNumbers<int> copy = numbers;
            SmallNumbers<int> moved = std::move(numbers);
            numbers = SmallNumbers<int> { 1, 2 };
            EXPECT_EQ(elements_of(copy), expected) << length;
            EXPECT_EQ(elements_of(moved), expected) << length;
            EXPECT_EQ(elements_of(numbers), (std::vector<int> { 1, 2 }));
            EXPECT_EQ(elements_of(SmallNumbers<int>(expected)), expected) << length;
            EXPECT_EQ(elements_of(SmallNumbers<int>(static_cast<std::size_t>(length), 5)),
                std::vector<int>(static_cast<std::size_t>(length), 5));
        }
    }

} // namespace
} // namespace velmora::file_lib
