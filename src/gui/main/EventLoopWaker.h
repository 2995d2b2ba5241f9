#pragma once

// Wakes the message loop from its wait for the next event.
//
// The framework's loop on Linux runs the callbacks of every ready event
// source in turn; a modal loop inside one of those callbacks (a question
// asked from a timer or a message) dispatches events itself, and the outer
// round can then report that it dispatched nothing. The outer loop then
// waits for the next event before it looks at the quit flag again, so a
// quit requested from such a callback took effect only at the next mouse
// move. Waking the loop after the quit request makes it look at once.
class EventLoopWaker
{
public:
    EventLoopWaker();
    ~EventLoopWaker();

    // Message thread or any other thread: the loop wakes and goes round once.
    void wake();

private:
    // The pipe the loop watches on Linux; Windows posts a message instead.
    int readEnd = -1;
    int writeEnd = -1;
};
