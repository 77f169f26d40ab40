#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_cursor.hpp"
#include "platform/file_reader.hpp"

#include <cstdint>
#include <span>

namespace velmora::file_lib::readers {

// The small seekable source every reader takes: a file, or bytes in memory for tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills out as far as the source goes: fewer bytes than asked only at its end.
    virtual Result<std::size_t> read(std::span<std::byte> out) = 0;
    // Gives what one read yields, at least one byte unless at the end; a buffer that only needs
    // some bytes saves the read that would find the end of the file.
    virtual Result<std::size_t> read_some(std::span<std::byte> out) { return read(out); }
    virtual Result<void> seek(std::uint64_t position) = 0;
    virtual Result<std::uint64_t> size() = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(Bytes bytes)
        : m_bytes(bytes)
    {
    }

    Result<std::size_t> read(std::span<std::byte> out) override;
    Result<void> seek(std::uint64_t position) override;
    Result<std::uint64_t> size() override { return m_bytes.size(); }

private:
    Bytes m_bytes;
    std::uint64_t m_position = 0;
};

// Borrows an open file; the owner closes it.
class FileSource final : public ByteSource {
public:
    explicit FileSource(platform::FileReader& file)
        : m_file(file)
    {
    }

    Result<std::size_t> read(std::span<std::byte> out) override { return m_file.read(out); }
    Result<std::size_t> read_some(std::span<std::byte> out) override { return m_file.read_some(out); }
    Result<void> seek(std::uint64_t position) override { return m_file.seek(position); }
    Result<std::uint64_t> size() override { return m_file.size(); }

private:
    platform::FileReader& m_file;
};

} // namespace velmora::file_lib::readers
