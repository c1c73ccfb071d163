/*
 * Collects output in a fixed buffer and writes it to the descriptor when the buffer is full, when
 * the stream is flushed or destroyed, or at line ends if asked to. Characters arrive through
 * overflow or xsputn, both of which empty the buffer through Drain and WriteAll. The first write
 * error is kept for good: from then on nothing more is written and each call that adds output
 * reports failure, which sets the stream's badbit.
 */
#include "outputs/descriptor_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelik::outputs {

DescriptorBuffer::DescriptorBuffer(int descriptor, bool flushEachLine)
    : descriptor_(descriptor), flushEachLine_(flushEachLine)
{
}

// No put area is ever set, so each single character put into the stream comes here.
DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    if (pending_ == buffer_.size() && !Drain()) return traits_type::eof();
    buffer_[pending_++] = traits_type::to_char_type(ch);
    if (flushEachLine_ && traits_type::to_char_type(ch) == '\n' && !Drain()) return traits_type::eof();
    return error_ == 0 ? ch : traits_type::eof();
}

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize count)
{
    const auto total = static_cast<std::size_t>(count);
    for (std::size_t done = 0; done < total;) {
        if (pending_ == buffer_.size() && !Drain()) return 0;
        const std::size_t part = std::min(buffer_.size() - pending_, total - done);
        std::memcpy(buffer_.data() + pending_, text + done, part);
        pending_ += part;
        done += part;
    }
    // Drains everything pending, including an unfinished line after the last '\n': "a\nb" goes out
    // whole.
    if (flushEachLine_ && std::memchr(text, '\n', total) != nullptr && !Drain()) return 0;
    return error_ == 0 ? count : 0;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

// After a failure the rest is dropped: the output is lost either way, and
// the first reason is the one worth reporting.
bool DescriptorBuffer::Drain()
{
    // Emptied before the write, so that even after a failure there is room and the copying loop in
    // xsputn can go on.
    const std::size_t pending = pending_;
    pending_ = 0;
    return error_ == 0 && WriteAll(buffer_.data(), pending);
}

bool DescriptorBuffer::WriteAll(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(descriptor_, bytes, count);
        if (written < 0) {
            // A signal that only asks the run to stop must not cost the
            // row being written.
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // write may accept fewer bytes than asked for, so the loop carries on from where it
        // stopped.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The base class is constructed before buffer_, so it starts without a buffer. Setting one in the
// body also clears the badbit that the null buffer caused.
DescriptorStream::DescriptorStream(int descriptor, bool flushEachLine)
    : std::ostream(nullptr), buffer_(descriptor, flushEachLine)
{
    rdbuf(&buffer_);
}

// A failure in this last write can no longer be asked for; flush and check the stream before
// destroying it. The descriptor stays open.
DescriptorStream::~DescriptorStream() { buffer_.pubsync(); }

std::string WriteFailureReason(const std::ostream& stream)
{
    const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
    if (buffer == nullptr || buffer->Error() == 0) return {};
    return std::strerror(buffer->Error());
}

}  // namespace pelik::outputs
