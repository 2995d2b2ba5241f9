#include "data/Data.h"

#include "app/Exception.h"
#include "data/Chunk.h"

bool DataSet::writeTo (juce::OutputStream& stream)
{
    int payloadSize = 0;
    int commonSize = 0;

    for (size_t i = 0; i < children.size(); ++i)
    {
        const int size = children[i]->getChunkSize();
        payloadSize += size;
        commonSize = (i == 0 || size == commonSize) ? size : -1;
    }

    ChunkWriter header;
    header.chunkId = getChunkId();
    header.payloadSize = payloadSize;
    header.childCount = (int) children.size();
    header.childSize = commonSize < 0 ? 0 : commonSize;

    if (! header.writeTo (stream))
        return false;

    for (auto& child : children)
        if (! child->writeTo (stream))
            return false;

    return true;
}

int DataSet::getChunkSize() const
{
    int size = Chunk::headerSize;

    for (auto& child : children)
        size += child->getChunkSize();

    return size;
}

bool DataSet::readFrom (juce::InputStream& stream)
{
    if (! Chunk::peekId (stream, getChunkId()))
        throw Exception ("Error_FileUnsupportedChunk");

    ChunkReader header;

    if (! Chunk::holdsWholeHeader (stream) || ! header.readFrom (stream, getChunkId()))
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    // A set that claims more bytes than the stream holds is damaged (a file
    // cut short), not a set with fewer children: reading on would fill the
    // missing children with their defaults.
    if (! Chunk::endsWithinStream (header, stream))
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    // Each pass reads the next chunk into the first child of that kind that
    // has not read yet. Every child must find its chunk: a set that misses
    // one, or holds a chunk of no kind it knows before the last child has
    // read, is damaged, and reading it as a set of defaults would lose the
    // data the file was meant to hold. Chunks after all children have read
    // are left unread.
    std::vector<bool> hasRead (children.size(), false);
    size_t numRead = 0;

    for (int pass = 0; pass < header.childCount && numRead < children.size(); ++pass)
    {
        const auto next = findUnreadChildFor (stream, hasRead);

        if (next == children.size())
            break;

        children[next]->readFrom (stream);
        hasRead[next] = true;
        ++numRead;

        // A child whose chunk runs past the set's end has read its
        // siblings' bytes (or the next set's) as its own.
        if (stream.getPosition() > header.chunkEnd())
            throw Exception ("Error_FileFailedToReadDataSetHeader");
    }

    if (numRead < children.size())
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    stream.setPosition (header.chunkEnd());
    return true;
}

size_t DataSet::findUnreadChildFor (juce::InputStream& stream, const std::vector<bool>& hasRead) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (! hasRead[i] && Chunk::peekId (stream, children[i]->getChunkId()))
            return i;

    return children.size();
}

void DataSet::resetToDefaults()
{
    for (auto& child : children)
        child->resetToDefaults();
}

bool DataSet::isValid() const
{
    for (auto& child : children)
        if (! child->isValid())
            return false;

    return true;
}

void DataSet::clearChildren()
{
    while (! children.empty())
        children.erase (children.begin());
}

namespace LeafChunk
{
bool write (juce::OutputStream& stream, const juce::String& chunkId, const juce::MemoryBlock& payload)
{
    return ChunkWriter::forLeaf (chunkId, (int) payload.getSize()).writeTo (stream) && stream.write (payload.getData(), payload.getSize());
}
}
