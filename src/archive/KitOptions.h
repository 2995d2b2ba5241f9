#pragma once

// What a kit import is asked for.
struct KitOptions
{
    int firstSlot = 0;       // the key the first sound goes to (slot 0 is C3)
    bool mono = false;       // stereo sounds mixed down to one channel
    bool normalize = false;  // each sound brought to full level
};
