/*
 * Checks FileReplacement::write, which takes a target file and a writer callback that fills a
 * juce::OutputStream. On success the target holds exactly what the callback wrote. On any failure
 * the old content stays and nothing else is left in the folder. Results are read as a bool or
 * through their errorKey, and countOtherFiles checks for leftovers after every outcome. The
 * POSIX-only tests rely on a file size limit, symbolic links, a FIFO and permission bits.
 */
#include "TestSupport.h"

#include "app/FileReplacement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#ifndef _WIN32
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// Writes UTF-8 with no byte order mark and no line ending conversion, so the file equals the text
// and the string comparisons hold; the stream's success becomes the callback's answer.
bool writeText (juce::OutputStream& out, const char* text)
{
    return out.writeText (text, false, false, nullptr);
}

// Everything in the folder but the target itself: leftovers of a write.
int countOtherFiles (const juce::File& folder, const juce::File& target)
{
    // Scans one level only; with the target excluded, a clean outcome gives 0, and a stray
    // temporary file beside data.bin would give 1.
    int count = 0;
    for (auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        count += file == target ? 0 : 1;
    return count;
}
}

TEST (FileReplacement, WritesANewFileAndReplacesAnOldOne)
{
    TestSupport::TemporaryFolder temp;
    // A name that no single code page spells: on Windows only the wide
    // calls reach this file.
    const auto target = temp.folder.getChildFile (juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4nk \xe6\x97\xa5\xd0\x96.bin")));

    EXPECT_TRUE (FileReplacement::write (target, [] (juce::OutputStream& out) { return writeText (out, "first"); }));
    EXPECT_EQ (target.loadFileAsString(), "first");

    // The second write must replace the first rather than append: only "2nd" remains, and no
    // intermediate file stays behind.
    EXPECT_TRUE (FileReplacement::write (target, [] (juce::OutputStream& out) { return writeText (out, "2nd"); }));
    EXPECT_EQ (target.loadFileAsString(), "2nd");
    EXPECT_EQ (countOtherFiles (temp.folder, target), 0);
}

TEST (FileReplacement, AFailedWriteLeavesTheOldFileAndNoLeftovers)
{
    TestSupport::TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("data.bin");
    target.replaceWithText ("old content");

    // The callback writes part of its data and then reports failure; none of that part may reach
    // the target.
    const bool written = (bool) FileReplacement::write (target, [] (juce::OutputStream& out)
    {
        writeText (out, "half of the new");
        return false;
    });
    EXPECT_FALSE (written);
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (countOtherFiles (temp.folder, target), 0);

    // A throwing callback must let the exception out of write and still leave things as a false
    // return does.
    EXPECT_THROW (FileReplacement::write (target, [] (juce::OutputStream& out) -> bool
    {
        writeText (out, "half of the new");
        throw std::runtime_error ("writer failed");
    }), std::runtime_error);
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (countOtherFiles (temp.folder, target), 0);
}

#ifndef _WIN32 // no file size limits, links or modes there
TEST (FileReplacement, AShortWriteIsAFailure)
{
    TestSupport::TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("data.bin");
    target.replaceWithText ("old content");

    // Declared outside the block so that the limit is lifted before the checks run.
    FileReplacement::Result result;
    {
        TestSupport::FileSizeLimit limit (100);
        // 300 bytes against a 100-byte limit leaves room for only a third of them; that short
        // result must be reported as Error_FileFailedToWrite and not installed.
        result = FileReplacement::write (target, [] (juce::OutputStream& out)
        {
            return out.writeRepeatedByte ('x', 300);
        });
    }
    EXPECT_EQ (result.errorKey, "Error_FileFailedToWrite");
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (countOtherFiles (temp.folder, target), 0);
}
#endif

TEST (FileReplacement, AMissingFolderIsAFailure)
{
    TestSupport::TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("absent").getChildFile ("data.bin");
    EXPECT_FALSE (FileReplacement::write (target, [] (juce::OutputStream& out) { return writeText (out, "x"); }));
    EXPECT_FALSE (target.exists());
}

#ifndef _WIN32 // no file size limits, links or modes there
TEST (FileReplacement, ALinkIsFollowedAndStaysALink)
{
    TestSupport::TemporaryFolder temp;
    const auto real = temp.folder.getChildFile ("real.bin");
    const auto link = temp.folder.getChildFile ("link.bin");
    real.replaceWithText ("old");
    chmod (real.getFullPathName().toRawUTF8(), 0640);
    ASSERT_EQ (symlink ("real.bin", link.getFullPathName().toRawUTF8()), 0);

    // Written through the link, the content lands in real.bin, link.bin stays a link, and real.bin
    // keeps the 0640 mode set above.
    EXPECT_TRUE (FileReplacement::write (link, [] (juce::OutputStream& out) { return writeText (out, "new"); }));

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");
    struct stat info {};
    ASSERT_EQ (stat (real.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0640u);   // the old file's permissions
    EXPECT_EQ (countOtherFiles (temp.folder, real), 1);   // the link, nothing else
}
#endif

#ifndef _WIN32 // no file size limits, links or modes there
TEST (FileReplacement, WhatIsNotARegularFileIsRefusedAndKept)
{
    TestSupport::TemporaryFolder temp;
    const auto folder = temp.folder.getChildFile ("folder");
    const auto pipe = temp.folder.getChildFile ("pipe");
    const auto linkToFolder = temp.folder.getChildFile ("link");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink ("folder", linkToFolder.getFullPathName().toRawUTF8()), 0);

    // A folder, a FIFO, a link to a folder and a character device must all be refused with the
    // same key.
    for (const auto& target : { folder, pipe, linkToFolder, juce::File ("/dev/null") })
    {
        const auto result = FileReplacement::write (target, [] (juce::OutputStream& out) { return writeText (out, "x"); });
        EXPECT_EQ (result.errorKey, "Error_FileTargetIsNotFile") << target.getFullPathName();
    }

    // Each target must still exist as the same kind: lstat examines the pipe itself, and the three
    // entries plus the empty folder show that nothing was added.
    struct stat info {};
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (linkToFolder.isSymbolicLink());
    ASSERT_EQ (lstat (pipe.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    ASSERT_EQ (stat ("/dev/null", &info), 0);
    EXPECT_TRUE (S_ISCHR (info.st_mode));
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
#endif
