/*
 * Loops readSome until count bytes arrive. An empty first wait reports nothing, and a later empty
 * wait keeps waiting unless stopRequested says to stop.
 */
#include "app/LocalSocket.h"

LocalSocket::ReadResult LocalSocket::readExactly (void* dest, size_t count, int waitMs, const StopRequest& stopRequested)
{
    auto* out = static_cast<uint8_t*> (dest);
    size_t got = 0;

    while (got < count)
    {
        const int n = readSome (out + got, count - got, waitMs);

        if (n == 0 && got == 0)
            return ReadResult::nothing;

        if (n < 0 || (n == 0 && stopRequested()))
            return ReadResult::failed;

        got += (size_t) n;
    }

    return ReadResult::complete;
}
