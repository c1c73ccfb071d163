#pragma once

// An output stream over a POSIX file descriptor that remembers why a write
// failed, so that the message can say "No space left on device" rather
// than only that something went wrong.

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace pelik::outputs {

class DescriptorBuffer : public std::streambuf {
public:
    // With flushEachLine, every complete line is written at once, as a
    // terminal's reader expects; otherwise output is written in large blocks.
    explicit DescriptorBuffer(int descriptor, bool flushEachLine = false);

    // The errno of the first failed write, 0 while every write succeeded.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();
    bool WriteAll(const char* bytes, std::size_t count);

    int descriptor_;
    bool flushEachLine_;
    int error_ = 0;
    // Kept by hand rather than as the put area, so that every character
    // passes through here and a line end is never missed.
    std::array<char, 64 * 1024> buffer_{};
    std::size_t pending_ = 0;
};

class DescriptorStream : public std::ostream {
public:
    explicit DescriptorStream(int descriptor, bool flushEachLine = false);
    ~DescriptorStream() override;
    DescriptorStream(const DescriptorStream&) = delete;
    DescriptorStream& operator=(const DescriptorStream&) = delete;

    int Error() const { return buffer_.Error(); }

private:
    DescriptorBuffer buffer_;
};

// Why writing to the stream failed, as strerror words, or "" when the
// stream is not over a descriptor and cannot say.
std::string WriteFailureReason(const std::ostream& stream);

}  // namespace pelik::outputs
