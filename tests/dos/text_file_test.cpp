/*
 * Runs the DOS text streams against a disk held in memory, where a full disk, short reads and
 * failed reads can be made at will. A test plants files or sets limits through fake_disk(), drives
 * a stream from open_file to close_file, then compares the bytes that arrived. Written text gains
 * a CR before each LF and waits in a buffer until that fills or is flushed; read bytes come back
 * unchanged. The stream records outlive a test, so whatever a test opens it must also close.
 */
#include <gtest/gtest.h>

#include <string>

#include "dos/text_file.hpp"
#include "tests/dos/fake_handles.hpp"

namespace {

class TextFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Some tests leave space, read_size or fail_reads changed; those that follow count on this
        // reset for a disk that works.
        reset_fake_disk();
        // As start.S does before main.
        dos_open_standard_output();
    }
};

// Stops at the end of the file and at a failed read alike, since read_char gives END_OF_FILE for
// both; the caller must look at file.error to tell them apart.
std::string read_all(dos::TextFile& file)
{
    std::string text;
    for (int c = dos::read_char(file); c != dos::END_OF_FILE; c = dos::read_char(file))
        text.push_back(static_cast<char>(c));
    return text;
}

}  // namespace

TEST_F(TextFileTest, WritesEachLineFeedAsCarriageReturnLineFeed)
{
    struct Case {
        std::string text;
        std::string on_disk;
        const char* catches;
    };
    // In the case of 511 characters the CR is byte 512 and the LF byte 513, so a 512-byte buffer
    // fills exactly between the two.
    const Case cases[] = {
        {"bolt,B2,120,\n", "bolt,B2,120,\r\n", "a line end left as LF"},
        {"\n\n", "\r\n\r\n", "an empty line dropped"},
        {"a\rb", "a\rb", "a lone CR changed"},
        {"no end", "no end", "a line end added"},
        {std::string(511, 'x') + "\n", std::string(511, 'x') + "\r\n",
            "a CR LF split across a full buffer, losing one half"},
        {std::string(2000, 'y'), std::string(2000, 'y'), "a buffer written out twice or not at all"},
    };
    // Whole texts go through write_text, single characters (putc) through
    // write_char: both must end lines alike.
    for (const bool by_character : {false, true}) {
        for (const Case& c : cases) {
            // Every case reuses the name, so "w" must empty what the case before it left, or
            // on_disk would not match.
            dos::TextFile* file = dos::open_file("ZEPHRIN.OUT", "w");
            ASSERT_NE(file, nullptr);
            if (by_character) {
                // The result is the character given, not a count: a line feed returns 10 although
                // two bytes go to the file.
                for (const char byte : c.text)
                    EXPECT_EQ(dos::write_char(byte, *file), static_cast<unsigned char>(byte)) << c.catches;
            } else {
                dos::write_text(*file, c.text.data(), static_cast<unsigned>(c.text.size()));
            }
            EXPECT_TRUE(dos::close_file(*file)) << c.catches;
            EXPECT_EQ(fake_disk().files["ZEPHRIN.OUT"], c.on_disk)
                << c.catches << (by_character ? ", by character" : "");
        }
    }
}

TEST_F(TextFileTest, StandardOutputReachesHandleOneWhenFlushed)
{
    dos::write_text(dos::standard_output, "MULTI-COLUMN SORTING\n\n", 22);
    // Checked before the flush: the 24 bytes that the text becomes must still be in the buffer.
    EXPECT_EQ(fake_disk().standard_output, "") << "unbuffered, a write for every character";
    EXPECT_TRUE(dos::flush_file(dos::standard_output));
    EXPECT_EQ(fake_disk().standard_output, "MULTI-COLUMN SORTING\r\n\r\n");
}

TEST_F(TextFileTest, AFullDiskIsAnError)
{
    fake_disk().space = 100;
    dos::TextFile* file = dos::open_file("ZEPHRIN.OUT", "w");
    ASSERT_NE(file, nullptr);
    // 600 characters against 100 bytes of space. The disk may already fill up inside write_text,
    // so the failure has to be kept in the record until the flush and the close report it.
    const std::string text(600, 'z');
    dos::write_text(*file, text.data(), static_cast<unsigned>(text.size()));
    EXPECT_FALSE(dos::flush_file(*file)) << "a short write taken as whole";
    EXPECT_TRUE(file->error);
    EXPECT_FALSE(dos::close_file(*file)) << "the error forgotten by the close";
}

TEST_F(TextFileTest, ReadsBytesAsTheyAre)
{
    // The reader handles CR LF and Ctrl-Z itself, so nothing may be
    // translated; reads of 7 bytes make the buffer refill mid-line.
    const std::string bytes = "STARTOFDATA\r\n1\r\na\x1A" + std::string(600, 'q') + "\r";
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", bytes);
    // The 619 bytes then take 88 full reads and a last one of 3, and a short read must not pass
    // for the end of the file.
    fake_disk().read_size = 7;
    dos::TextFile* file = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_all(*file), bytes);
    EXPECT_FALSE(file->error);
    EXPECT_EQ(dos::read_char(*file), dos::END_OF_FILE) << "reading on after the end";
    EXPECT_TRUE(dos::close_file(*file));
}

TEST_F(TextFileTest, GivesBackOneUnreadCharacter)
{
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", std::string("\r\xFF"));
    dos::TextFile* file = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::read_char(*file), '\r');
    // Kept as an int: in a signed char 0xFF would become -1 and could no longer be told from a
    // negative end mark.
    const int high = dos::read_char(*file);
    EXPECT_EQ(high, 0xFF) << "a byte from 0x80 read as negative, like the end of the file";
    EXPECT_EQ(dos::unread_char(high, *file), 0xFF);
    EXPECT_EQ(dos::unread_char('x', *file), dos::END_OF_FILE) << "a second character pushed back";
    // The refused 'x' must not have replaced the character already waiting.
    EXPECT_EQ(dos::read_char(*file), 0xFF);
    EXPECT_EQ(dos::read_char(*file), dos::END_OF_FILE);
    // Nothing is waiting to be reread by now, so it is the end mark itself that is refused, not a
    // second character.
    EXPECT_EQ(dos::unread_char(dos::END_OF_FILE, *file), dos::END_OF_FILE);
    EXPECT_TRUE(dos::close_file(*file));
}

TEST_F(TextFileTest, ReportsWhatCannotBeOpened)
{
    EXPECT_EQ(dos::open_file("ZEPHRIN.DAT", "r"), nullptr) << "a missing file opened";
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", std::string("x"));
    // The file exists by now, so only the mode can be the reason for the refusal.
    EXPECT_EQ(dos::open_file("ZEPHRIN.DAT", "rb"), nullptr) << "a mode the runtime does not know";

    // Takes every record, so that the next opening fails for want of one; this needs all earlier
    // tests to have closed their files.
    dos::TextFile* open[dos::MAX_FILES] = {};
    for (dos::TextFile*& file : open) {
        file = dos::open_file("ZEPHRIN.DAT", "r");
        ASSERT_NE(file, nullptr);
    }
    EXPECT_EQ(dos::open_file("ZEPHRIN.DAT", "r"), nullptr) << "a record handed out twice";
    for (dos::TextFile* file : open)
        dos::close_file(*file);
    dos::TextFile* again = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(again, nullptr) << "a closed record never freed";
    // The records outlive the test: the next one finds them free.
    dos::close_file(*again);
}

TEST_F(TextFileTest, CreatesANewFileOnlyUnderAFreeName)
{
    fake_disk().files.insert_or_assign("ZEPHRIN.$$$", std::string("planted"));
    EXPECT_EQ(dos::open_file("ZEPHRIN.$$$", "wx"), nullptr) << "a taken name opened";
    // The name must be refused before anything is truncated, so the old contents are checked as
    // well as the null result.
    EXPECT_EQ(fake_disk().files["ZEPHRIN.$$$"], "planted") << "a taken name emptied";
    dos::TextFile* file = dos::open_file("ZEPHRIN.$01", "wx");
    ASSERT_NE(file, nullptr);
    dos::write_text(*file, "new\n", 4);
    EXPECT_TRUE(dos::close_file(*file));
    EXPECT_EQ(fake_disk().files["ZEPHRIN.$01"], "new\r\n") << "written unlike a file made with \"w\"";
}

TEST_F(TextFileTest, AReadErrorIsNoEndOfFile)
{
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", std::string("data"));
    dos::TextFile* file = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(file, nullptr);
    // Set only after the opening, so that the first read is what fails.
    fake_disk().fail_reads = true;
    EXPECT_EQ(dos::read_char(*file), dos::END_OF_FILE);
    EXPECT_TRUE(file->error) << "a failed read taken for the end of the file";
    dos::close_file(*file);
}

// The error stays once a read has failed, as the C library's does: the
// reader looks at it only at the end of a piece, after a lone CR has
// already asked for one more byte, so a read that fails there and then
// succeeds would go unseen.
TEST_F(TextFileTest, AReadErrorStaysWhenLaterReadsSucceed)
{
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", std::string("a\rb\r\n"));
    // The first read brings "a" and the CR; the third read_char needs a second read, which is the
    // one made to fail.
    fake_disk().read_size = 2;
    dos::TextFile* file = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::read_char(*file), 'a');
    EXPECT_EQ(dos::read_char(*file), '\r');
    fake_disk().fail_reads = true;
    EXPECT_EQ(dos::read_char(*file), dos::END_OF_FILE);
    fake_disk().fail_reads = false;
    // The disk would now deliver "b", so only the remembered error can give END_OF_FILE here.
    EXPECT_EQ(dos::read_char(*file), dos::END_OF_FILE) << "reading on after an error";
    EXPECT_TRUE(file->error) << "an error forgotten once a read succeeds";
    dos::close_file(*file);
}

TEST_F(TextFileTest, ClosingGivesBackTheHandleAndTheRecord)
{
    fake_disk().files.insert_or_assign("ZEPHRIN.DAT", std::string("data"));
    dos::TextFile* data = dos::open_file("ZEPHRIN.DAT", "r");
    ASSERT_NE(data, nullptr);
    // Standard output, opened in SetUp, is not part of this count.
    EXPECT_EQ(open_fake_handles(), 1);
    EXPECT_TRUE(dos::close_file(*data));
    EXPECT_EQ(open_fake_handles(), 0) << "the handle left open";
    // Where the table has a single record, this opening succeeds only if the close above freed it.
    dos::TextFile* report = dos::open_file("ZEPHRIN.OUT", "w");
    ASSERT_NE(report, nullptr) << "the data file's record kept after its close";
    dos::write_text(*report, "x\n", 2);
    EXPECT_TRUE(dos::close_file(*report));
    EXPECT_EQ(fake_disk().files["ZEPHRIN.OUT"], "x\r\n") << "a close that does not flush";
    EXPECT_EQ(open_fake_handles(), 0);
}

// What exit() does before handing back to DOS: whatever the buffers hold
// reaches standard output and the files still open.
TEST_F(TextFileTest, FlushingAllWritesOutStandardOutputAndOpenFiles)
{
    dos::TextFile* report = dos::open_file("ZEPHRIN.OUT", "w");
    ASSERT_NE(report, nullptr);
    dos::write_text(*report, "last row\n", 9);
    dos::write_text(dos::standard_output, "Your sorted data is on ZEPHRIN.OUT\n", 35);
    dos::flush_all_files();
    EXPECT_EQ(fake_disk().standard_output, "Your sorted data is on ZEPHRIN.OUT\r\n") << "the last lines lost";
    EXPECT_EQ(fake_disk().files["ZEPHRIN.OUT"], "last row\r\n") << "an open file left unflushed";
    // Closed after the checks, because a close flushes too and would hide a file that
    // flush_all_files had missed.
    dos::close_file(*report);
}
