// The stream over a descriptor: every byte through in order, lines at once
// on a terminal, and the reason when a write fails.

#include "outputs/descriptor_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace pelik::outputs {
namespace {

// A pipe whose ends close with the test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe()
    {
        for (const int end : ends) {
            if (end >= 0) ::close(end);
        }
    }
    // What has arrived so far, without waiting for more.
    std::string Available()
    {
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        std::string text(1 << 16, '\0');
        const ssize_t got = ::read(ends[0], text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return text;
    }
    int ends[2] = {-1, -1};
};

TEST(DescriptorStream, FullDeviceFailsWithItsReason)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    {
        DescriptorStream stream(full);
        stream << "generation,fish,sharks\n";
        EXPECT_FALSE(stream.flush());
        EXPECT_EQ(WriteFailureReason(stream), "No space left on device");
        stream << "0,150,90\n" << std::flush;
        EXPECT_EQ(WriteFailureReason(stream), "No space left on device") << "the first reason is kept";
    }
    ::close(full);
    const std::ostringstream text;
    EXPECT_EQ(WriteFailureReason(text), "") << "a stream that is no descriptor has no reason to give";
}

TEST(DescriptorStream, OnATerminalEachLineGoesOutAtOnce)
{
    for (const bool flushEachLine : {false, true}) {
        SCOPED_TRACE(flushEachLine);
        Pipe pipe;
        DescriptorStream stream(pipe.ends[1], flushEachLine);
        stream << "generation,fish,sharks\n" << 0 << ',' << 150 << ",90\n" << 1 << ',';
        EXPECT_EQ(pipe.Available(), flushEachLine ? "generation,fish,sharks\n0,150,90\n" : "");
        stream << "212,97\n" << std::flush;
        EXPECT_EQ(pipe.Available(),
                  flushEachLine ? "1,212,97\n" : "generation,fish,sharks\n0,150,90\n1,212,97\n");
    }
}

// Pieces of every size, some larger than the buffer, through a pipe far
// smaller than the whole: each write may be partial.
TEST(DescriptorStream, EveryByteArrivesInOrder)
{
    std::string sent;
    for (int i = 0; sent.size() < 300000; ++i) sent += std::to_string(i) + (i % 7 == 0 ? "\n" : ",");
    Pipe pipe;
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        for (ssize_t got; (got = ::read(pipe.ends[0], chunk, sizeof chunk)) > 0;) received.append(chunk, got);
    });
    {
        DescriptorStream stream(pipe.ends[1]);
        std::size_t at = 0;
        for (const std::size_t piece : {1, 7, 70000, 3, 100000}) {
            stream.write(sent.data() + at, static_cast<std::streamsize>(piece));
            at += piece;
        }
        for (; at < sent.size(); ++at) stream << sent[at];
        EXPECT_TRUE(stream.flush());
    }
    ::close(pipe.ends[1]);
    pipe.ends[1] = -1;
    reader.join();
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace pelik::outputs
