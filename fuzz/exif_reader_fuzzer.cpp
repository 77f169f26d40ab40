#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value_text.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"

#include <cstddef>
#include <cstdint>

// Reads the bytes as an image file and writes the text of every field found, so that value
// decoding runs over whatever the entries claim.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora::file_lib;
    readers::MemorySource source(readers::Bytes(reinterpret_cast<const std::byte*>(data), size));
    auto record = readers::read_exif_record(source);
    if (!record)
        return 0;
    for (auto const& field : record->fields())
        (void)exif_fact_text(field.tag, record->value_of(field));
    return 0;
}
